#include "EntryRun.h"

#include "ChildProcess.h"
#include "EntryRecipe.h"
#include "FlacPipes.h"
#include "JobList.h"
#include "LoggedStart.h"
#include "Paths.h"
#include "Progress.h"

#include <QCoreApplication>
#include <QFutureWatcher>
#include <QPromise>
#include <QThreadPool>

QString brokenOffNote() {
    return QCoreApplication::translate("EntryRun", "中断しました");
}

QStringList EntryState::toolOutputs() const {
    QStringList outputs = plan.files;
    outputs.removeAll(plan.selfExtractor.target);
    return outputs;
}

QStringList EntryState::newFiles() const {
    return image.album ? trackOutputs : QStringList{plan.toolOutput};
}

AudioSignature EntryState::signature() const {
    AudioSignature signature = plan.proof.value_or(AudioSignature{});
    if (signature.expectedFromUnpacker)
        signature.expected = unpackedMd5;
    return signature;
}

EntryRun::EntryRun(JobList *jobs, const QPersistentModelIndex &entry, EntryPlan plan,
                   std::function<BatchOptions()> currentOptions, CompanionFolders *companionFolders,
                   QObject *parent)
    : BatchJob(parent), m_jobs(jobs), m_recipe(entryRecipe(plan)) {
    m_state.companionFolders = companionFolders;
    m_state.GListItem = entry;
    if (plan.album)
        m_state.image = plan;
    m_state.plan = std::move(plan);
    m_state.currentOptions = std::move(currentOptions);
    m_state.tool = new ChildProcess(this);
    m_state.copy = new ChildProcess(this);
    m_state.log = [jobs, entry](const QString &text, JobLog::Note kind) {
        jobs->appendLog(entry, text, kind);
    };
    connect(m_state.tool, &ChildProcess::read, this, &EntryRun::onToolRead);
    // The copy's lines only go into the entry's log, as the tool's do.
    connect(m_state.copy, &ChildProcess::read, this, [this](const QString &line, bool finished) {
        if (finished)
            m_jobs->appendToolOutput(m_state.GListItem, line, !GetProgress(line).isEmpty());
    });
    for (ChildProcess *child : {m_state.tool, m_state.copy})
        connect(child, &ChildProcess::terminated, this, &EntryRun::onChildEnded);
}

void EntryRun::start() {
    runSteps();
}

QString EntryRun::writtenFolder() const {
    // An album image's tracks, which may be cut from the image itself, with no output of its own.
    const EntryPlan &own = ownPlan();
    return splitPath(own.album ? own.files.value(0) : own.toolOutput).folder;
}

void EntryRun::requestBreak(bool logFailures) {
    m_state.broken = true;
    for (ChildProcess *child : {m_state.tool, m_state.copy}) {
        QString reason;
        if (child->state() != ChildProcess::State::Ready && !child->closeApplication(&reason) &&
            logFailures)
            m_state.log(tr("中断を送れません: %1").arg(reason), JobLog::Note::Plain);
    }
}

void EntryRun::runSteps() {
    for (; m_step < m_recipe->steps.size(); ++m_step) {
        const StepStart start = m_recipe->steps[m_step].setup(m_state);
        if (const auto *result = std::get_if<StepResult>(&start); result) {
            if (*result != StepResult::Next) {
                end(*result);
                return;
            }
        } else if (const auto *work = std::get_if<StepWork>(&start); work) {
            startWork(*work);
            return; // on once the work is done (startWork)
        } else if (const auto *child = std::get_if<StepChild>(&start); child) {
            QString error;
            if (!startLogged(*child->child, m_state.log, &error)) {
                endUnstarted(error);
                return;
            }
            m_childRan = true;
            return; // on at onChildEnded
        }
    }
    end(StepResult::Next);
}

void EntryRun::onToolRead(const QString &line, bool finished) {
    // Read once for the status and for the log, which tells progress from the tool's messages.
    const QString digits = GetProgress(line);
    if (finished && m_state.plan.proof && m_state.plan.proof->expectedFromUnpacker) {
        if (const QByteArray md5 = unpackedMd5(line); !md5.isEmpty())
            m_state.unpackedMd5 = md5;
    }
    if (!digits.isEmpty()) {
        m_jobs->setStatus(m_state.GListItem, JobStatus::percentage(rowPercentage(digits)));
        emit progressed();
    }
    if (finished)
        m_jobs->appendToolOutput(m_state.GListItem, line, !digits.isEmpty());
}

QString EntryRun::rowPercentage(const QString &digits) const {
    if (m_state.progressBefore == 0 && m_state.progressShare == 1)
        return digits;
    return QString::number(
        int(m_state.progressBefore * 100 + digits.toDouble() * m_state.progressShare));
}

void EntryRun::onChildEnded(quint32 exitCode) {
    stepDone(m_recipe->steps[m_step].done(m_state, exitCode));
}

void EntryRun::stepDone(StepResult result) {
    if (result != StepResult::Next) {
        end(result);
        return;
    }
    ++m_step;
    runSteps();
}

namespace {

// The entries' own threads, as many as there can be entries at once: the global pool may be
// kept small for Qt's painting (see Application.cpp), and one entry's large file must not wait
// for another's.
QThreadPool &entryWorkPool() {
    static QThreadPool pool;
    static const bool sized = (pool.setMaxThreadCount(JobCount::Maximum), true);
    Q_UNUSED(sized);
    return pool;
}

} // namespace

void EntryRun::startWork(const StepWork &work) {
    auto promise = std::make_shared<QPromise<StepFinish>>();
    // Gone with the run: a window closed while a file is being tagged leaves its temporary file,
    // which the next run on that output removes.
    auto *done = new QFutureWatcher<StepFinish>(this);
    connect(done, &QFutureWatcherBase::finished, this, [this, done] {
        const StepFinish finish = done->result();
        done->deleteLater();
        stepDone(finish(m_state));
    });
    done->setFuture(promise->future());
    promise->start();
    entryWorkPool().start([promise, work = work.work] {
        promise->addResult(work());
        promise->finish();
    });
}

void EntryRun::end(StepResult result) {
    if (m_ended)
        return;
    m_ended = true;
    EntryOutcome outcome{.entry = m_state.GListItem};
    if (m_state.broken && (result == StepResult::Next || result == StepResult::Failed)) {
        m_state.log(brokenOffNote(), JobLog::Note::Reason);
        result = StepResult::Interrupted;
    }
    if (result == StepResult::Failed || result == StepResult::Interrupted)
        m_recipe->unfinished(m_state);
    switch (result) {
    case StepResult::Next:
        outcome.status = JobStatus::Done;
        break;
    case StepResult::Failed:
        outcome.status = JobStatus::Error;
        m_recipe->failed(m_state);
        break;
    case StepResult::Interrupted:
        outcome.status = JobStatus::Interrupted;
        break;
    case StepResult::AwaitsAlbum:
        outcome.waitsForGain = m_state.newFiles();
        break;
    }
    emit ended({.outcomes = {outcome}});
}

void EntryRun::endUnstarted(const QString &message) {
    if (m_ended)
        return;
    m_ended = true;
    // Nothing ran for the entry: the batch halts at it. Once something ran, the entry is not
    // what was asked for.
    if (!m_childRan) {
        emit ended({.startFailure = JobEnd::StartFailure::First, .message = message});
        return;
    }
    m_recipe->unfinished(m_state);
    m_recipe->failed(m_state);
    emit ended({.outcomes = {{.entry = m_state.GListItem, .status = JobStatus::Error}},
                .startFailure = JobEnd::StartFailure::InItsLife,
                .message = message});
}
