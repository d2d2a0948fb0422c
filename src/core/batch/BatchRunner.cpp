#include "BatchRunner.h"

#include "EntryPlan.h"
#include "EntryRun.h"
#include "JobList.h"
#include "Modes.h"
#include "OutputFolder.h"
#include "Paths.h"

#include <QFileInfo>

#include <algorithm>

BatchRunner::BatchRunner(JobList *jobs, const ToolPaths &tools,
                         std::function<BatchOptions()> currentOptions, QObject *parent)
    : QObject(parent), m_jobs(jobs), m_tools(tools), m_currentOptions(std::move(currentOptions)),
      m_gain(jobs) {
    connect(m_jobs, &JobList::rowsRemoved, this, &BatchRunner::onRowsRemoved);
    connect(m_jobs, &JobList::rowsInserted, this, [this] {
        if (isRunning())
            emit progressChanged();
    });
}

BatchRunner::~BatchRunner() {
    // Every child gets the break before any is waited for, so that they wind down together. The
    // list may be gone already, so a failure has no log to go to; the child's own end waits and
    // cleans up as well as it can.
    for (BatchJob *job : std::as_const(m_running))
        job->requestBreak(false);
}

bool BatchRunner::childRunning() const {
    return !m_running.isEmpty();
}

void BatchRunner::start() {
    if (isRunning())
        return;
    m_jobs->resetStatuses();
    m_gain.clear();
    m_companions.clear();
    m_writers.clear();
    FItemIndex = -1;
    FBreakExec = false;
    m_state = State::Running;
    emit batchStarted();
    startEntries(m_currentOptions());
    emit progressChanged();
}

void BatchRunner::startEntries(const BatchOptions &options) {
    const Mode *mode = modeOfTab(options.activeTab);
    const int jobs = std::clamp(options.jobs, JobCount::Minimum, JobCount::Maximum);
    const FileFacts facts =
        factsOnDisk([this](const QString &file) { return writtenByRunning(file); },
                    [this](const QString &file) { return m_writers.value(folderKey(file)); });
    // New files whose album is complete get their values before further entries start.
    if (m_state == State::Running && !startWaitingGain(mode, options, jobs))
        return;
    while (m_state == State::Running && mode && FItemIndex + 1 < m_jobs->count() &&
           m_running.size() < jobs) {
        if (mode->writesReplayGain) {
            if (!startNextGainEntry(*mode, options))
                return;
            continue;
        }
        const JobEntry &entry = m_jobs->entry(FItemIndex + 1);
        EntryPlan plan = planEntry(*mode, entry.path(), options, m_tools, facts, entry.addedFrom);
        if (plan.action == EntryPlan::Action::Wait)
            break; // it starts when the entry writing the same file has ended
        ++FItemIndex;
        if (plan.action == EntryPlan::Action::Skip) {
            skipEntry(plan.reason);
            continue;
        }
        if (!prepareOutputFolder(plan.outputFolder))
            continue;
        if (!launch(new EntryRun(m_jobs, m_jobs->reference(FItemIndex), std::move(plan),
                                 m_currentOptions, &m_companions, this)))
            return;
    }
    if (m_state == State::Running && !childRunning())
        endBatch();
}

bool BatchRunner::startNextGainEntry(const Mode &mode, const BatchOptions &options) {
    ++FItemIndex;
    if (m_gain.passClaimed(FItemIndex))
        return true;
    if (!mode.takes(m_jobs->entry(FItemIndex).path())) {
        skipEntry(notTakenReason(mode));
        return true;
    }
    QList<QPersistentModelIndex> duplicates;
    GainAlbum album = m_gain.albumFrom(FItemIndex, mode, options.gain.albumGain, &duplicates);
    for (const QPersistentModelIndex &entry : std::as_const(duplicates))
        book(entry, JobStatus::Skipped);
    return launch(new GainCall(m_jobs, m_tools.gainer, options.gain, std::move(album), this));
}

bool BatchRunner::startWaitingGain(const Mode *mode, const BatchOptions &options, int jobs) {
    if (!m_gain.hasWaiting())
        return true;
    const QSet<QString> written = foldersStillWritten(mode, options);
    while (m_running.size() < jobs) {
        const std::optional<GainAlbum> album = m_gain.takeReady(written, options.gain.albumGain);
        if (!album)
            return true;
        if (!launch(new GainCall(m_jobs, m_tools.gainer, options.gain, *album, this))) {
            m_gain.putBack(*album); // still without values: Break books them with the waiting
            return false;
        }
    }
    return true;
}

QSet<QString> BatchRunner::foldersStillWritten(const Mode *mode,
                                               const BatchOptions &options) const {
    QSet<QString> folders;
    for (const BatchJob *job : m_running) {
        if (const QString folder = job->writtenFolder(); !folder.isEmpty())
            folders.insert(folderKey(folder));
    }
    if (!mode || mode->writesReplayGain)
        return folders;
    const std::optional<QString> outputFolder = mode->outputFolder(options).folder;
    if (outputFolder && !options.keepFolders && FItemIndex + 1 < m_jobs->count()) {
        folders.insert(folderKey(*outputFolder));
        return folders;
    }
    for (int row = FItemIndex + 1; row < m_jobs->count(); ++row) {
        const JobEntry &entry = m_jobs->entry(row);
        if (mode->takes(entry.path()))
            folders.insert(
                folderKey(outputFolder ? outputFolderFor(*mode, entry, options) : entry.folder));
    }
    return folders;
}

bool BatchRunner::writtenByRunning(const QString &file) const {
    return std::any_of(m_running.begin(), m_running.end(), [&file](const BatchJob *job) {
        const QStringList files = job->writtenFiles();
        return std::any_of(files.begin(), files.end(),
                           [&file](const QString &f) { return sameFile(f, file); });
    });
}

void BatchRunner::skipEntry(const QString &reason) {
    const QPersistentModelIndex entry = m_jobs->reference(FItemIndex);
    m_jobs->appendLog(entry, reason);
    book(entry, JobStatus::Skipped);
}

bool BatchRunner::prepareOutputFolder(const QString &folder) {
    QString reason;
    if (folder.isEmpty() || makeOutputFolder(folder, &reason))
        return true;
    // The tool would fail on the missing folder, or worse, take it for a file name.
    const QPersistentModelIndex entry = m_jobs->reference(FItemIndex);
    m_jobs->appendLog(entry, reason);
    book(entry, JobStatus::Error);
    return false;
}

bool BatchRunner::launch(BatchJob *job) {
    connect(job, &BatchJob::progressed, this, &BatchRunner::progressChanged);
    connect(job, &BatchJob::ended, this, [this, job](const JobEnd &end) { onJobEnded(job, end); });
    m_running << job;
    // A job that ends before start() returns (a source that is gone, say) is booked at once, and
    // the loop that launched it goes on, rather than one more loop for each such job.
    m_launching = true;
    job->start();
    m_launching = false;
    // A job that could not start has halted the batch; it may be gone by now.
    return m_state == State::Running;
}

void BatchRunner::onJobEnded(BatchJob *job, const JobEnd &end) {
    m_running.removeOne(job);
    job->deleteLater();
    // What it left written, later entries of the batch do not replace.
    for (const QString &file : job->writtenFiles()) {
        if (QFileInfo::exists(file))
            m_writers.insert(folderKey(file), job->source());
    }
    for (const EntryOutcome &outcome : end.outcomes) {
        if (outcome.waitsForGain.isEmpty())
            book(outcome.entry, outcome.status);
        else
            m_gain.wait(outcome.entry, outcome.waitsForGain);
    }
    switch (end.startFailure) {
    case JobEnd::StartFailure::None:
        break;
    case JobEnd::StartFailure::First:
        // Nothing ran for it: the running ones finish, and Break releases the batch.
        m_state = State::Halted;
        emit startFailed(end.message);
        return;
    case JobEnd::StartFailure::InItsLife:
        m_state = State::Halted;
        emit errorOccurred(end.message);
        break;
    }
    if (!m_launching)
        continueOrEnd(m_currentOptions());
}

void BatchRunner::book(const QPersistentModelIndex &entry, JobStatus status) {
    m_jobs->setStatus(entry, status);
}

void BatchRunner::interruptWaitingGain() {
    for (const QPersistentModelIndex &entry : m_gain.takeWaiting()) {
        m_jobs->appendLog(entry, brokenOffNote(), JobLog::Note::Reason);
        book(entry, JobStatus::Interrupted);
    }
}

void BatchRunner::continueOrEnd(const BatchOptions &options) {
    // A halted batch waits for Break, which may have come already.
    if (m_state == State::Running)
        startEntries(options);
    else if (FBreakExec && !childRunning())
        endBatch();
    emit progressChanged();
    if (!childRunning())
        emit childrenEnded();
}

void BatchRunner::endBatch() {
    interruptWaitingGain();
    m_state = State::Idle;
    emit batchEnded();
}

void BatchRunner::requestBreak() {
    FBreakExec = true;
    // The batch goes on breaking off whatever could be reached; the entry's log says why its
    // child ran on.
    for (BatchJob *job : std::as_const(m_running))
        job->requestBreak();
    if (childRunning()) {
        // Each job books its entries when it ends; the batch ends after the last.
        m_state = State::Breaking;
        return;
    }
    interruptWaitingGain();
    m_state = State::Idle;
    emit breakReleased();
}

int BatchRunner::progressPercent() const {
    const int total = m_jobs->count();
    if (total == 0)
        return 0;
    // The statuses are this batch's (reset at its start), and an album's entries may run ahead of
    // FItemIndex. What came to an end of its own counts whole, a running entry by its percentage,
    // a broken-off one not at all: nothing came of it.
    qint64 hundredths = 0;
    for (int row = 0; row < total; ++row) {
        const JobStatus &status = m_jobs->entry(row).status;
        switch (status.kind()) {
        case JobStatus::Done:
        case JobStatus::Error:
        case JobStatus::Skipped:
            hundredths += 100;
            break;
        case JobStatus::Percentage:
            hundredths += std::min(status.percent(), 100);
            break;
        case JobStatus::None:
        case JobStatus::Interrupted:
            break;
        }
    }
    return int(hundredths / total);
}

void BatchRunner::onRowsRemoved(const QModelIndex &, int first, int last) {
    // Keep FItemIndex on the entry started last, or just before the entry that followed it
    // when that entry itself is gone, so that nothing is skipped or run twice.
    if (FItemIndex > last)
        FItemIndex -= last - first + 1;
    else if (FItemIndex >= first)
        FItemIndex = first - 1;
    if (isRunning())
        emit progressChanged();
}
