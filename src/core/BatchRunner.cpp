/*
 * Drives a batch as a chain of events: start calls processNext, which launches one child and
 * returns, and the child's terminated signal leads to the entry's status and to continueOrEnd. An
 * entry may need two children in turn, the tool and then the self-extractor step. FItemIndex is
 * the place in the walk, while GListItem points at the entry itself and follows it when rows
 * shift. After a failed start no terminated signal comes, so the batch stands still until
 * requestBreak.
 */
#include "BatchRunner.h"

#include "ChildProcess.h"
#include "CommandLines.h"
#include "JobList.h"
#include "Progress.h"

namespace {

bool isModeTab(ModeTab tab) {
    return tab == LosslessTab || tab == HybridTab || tab == UnpackTab;
}

} // namespace

BatchRunner::BatchRunner(JobList *jobs, ChildProcess *toolProcess, ChildProcess *copyProcess,
                         std::function<RunSettings()> currentSettings, QObject *parent)
    : QObject(parent), m_jobs(jobs), m_toolProcess(toolProcess), m_copyProcess(copyProcess),
      m_currentSettings(std::move(currentSettings)) {
    connect(m_toolProcess, &ChildProcess::read, this, &BatchRunner::onToolRead);
    // Both steps of an entry write what their child said into the entry's log.
    for (ChildProcess *process : {m_toolProcess, m_copyProcess})
        connect(process, &ChildProcess::lineFinished, this,
                [this](const QString &line) { m_jobs->appendToolOutput(GListItem, line); });
    connect(m_toolProcess, &ChildProcess::terminated, this, &BatchRunner::onToolTerminated);
    connect(m_copyProcess, &ChildProcess::terminated, this, &BatchRunner::onCopyTerminated);
    connect(m_jobs, &JobList::rowsRemoved, this, &BatchRunner::onRowsRemoved);
}

void BatchRunner::start() {
    m_jobs->resetStatuses();
    // One before the first row, because processNext steps forward before it looks.
    FItemIndex = -1;
    processNext(true);
}

void BatchRunner::processNext(bool firstOfBatch) {
    if (firstOfBatch) {
        FBreakExec = false;
        emit batchStarted();
    }
    const RunSettings settings = m_currentSettings();
    // batchStarted may already have gone out, so batchEnded is still sent to pair with it. A
    // switch to a tab without a tool command during a batch ends it here too.
    if (!isModeTab(settings.activeTab)) {
        endBatch();
        return;
    }
    // Loops only over entries that are skipped; the first one with a command starts a child and
    // leaves.
    for (;;) {
        ++FItemIndex;
        if (FItemIndex >= m_jobs->count() || FBreakExec) {
            if (FBreakExec)
                FItemIndex = m_jobs->count();
            endBatch();
            return;
        }
        const std::optional<Command> command =
            ExecForTab(settings, m_jobs->entry(FItemIndex).path());
        if (!command) {
            m_jobs->setStatus(FItemIndex, JobStatus::Skipped);
            continue;
        }

        // Set before runLogged, which writes to this entry's log, and kept for the signals of the
        // child.
        GListItem = m_jobs->reference(FItemIndex);
        m_toolProcess->setRedirect(true);
        m_toolProcess->setCommand(*command);
        QString error;
        if (!runLogged(m_toolProcess, &error))
            emit startFailed(error); // halted: no end event comes, Break releases the batch
        return;
    }
}

void BatchRunner::endBatch() {
    emit batchEnded();
}

void BatchRunner::onToolRead(const QString &line) {
    // A line that holds no progress gives an empty string and leaves the status alone.
    const QString digits = GetProgress(line);
    if (!digits.isEmpty())
        m_jobs->setStatus(GListItem, JobStatus::percentage(digits));
}

void BatchRunner::onToolTerminated(quint32 exitCode) {
    m_jobs->appendLog(GListItem, m_toolProcess->endDescription());
    const RunSettings settings = m_currentSettings();
    // The settings are read again here, so the choice at the tool's end counts, not the one at its
    // start. The entry may have been removed meanwhile; isValid keeps row() from being used on a
    // dead index.
    const bool selfExtractor =
        exitCode == 0 && GListItem.isValid() &&
        ((settings.activeTab == LosslessTab && settings.lossless.selfExtractor) ||
         (settings.activeTab == HybridTab && settings.hybrid.selfExtractor));
    if (selfExtractor) {
        m_copyProcess->setCommand(
            SelfExtractorCmd(settings.tools, m_jobs->entry(GListItem.row()).path()));
        QString error;
        if (!runLogged(m_copyProcess, &error))
            emit errorOccurred(error); // halted, as after a failed tool start
        // The entry gets no final status yet; onCopyTerminated books it and moves the batch on.
        return;
    }

    // A break outranks the exit code, so even a tool that ended with 0 is booked as interrupted.
    if (FBreakExec)
        m_jobs->setStatus(GListItem, JobStatus::Interrupted);
    else
        m_jobs->setStatus(GListItem, exitCode != 0 ? JobStatus::Error : JobStatus::Done);
    continueOrEnd();
}

void BatchRunner::onCopyTerminated(quint32 exitCode) {
    m_jobs->appendLog(GListItem, m_copyProcess->endDescription());
    m_jobs->setStatus(GListItem, exitCode != 0 ? JobStatus::Interrupted : JobStatus::Done);
    continueOrEnd();
}

// The caller sets the command first and passes a real string for errorMessage, which is read when
// the start fails.
bool BatchRunner::runLogged(ChildProcess *process, QString *errorMessage) {
    m_jobs->appendLog(GListItem, QStringLiteral("$ ") + process->command().displayText());
    if (process->run(errorMessage))
        return true;
    m_jobs->appendLog(GListItem, QStringLiteral("起動できません: ") + *errorMessage);
    return false;
}

void BatchRunner::continueOrEnd() {
    // The count is read afresh, so rows added during the batch are still reached. With 5 rows,
    // index 3 goes on and index 4 ends the batch.
    if (FItemIndex >= m_jobs->count() - 1)
        endBatch();
    else
        processNext(false);
}

void BatchRunner::requestBreak() {
    // Stays set until the next start clears it, so processNext ends the batch instead of launching
    // another entry once the running child is gone.
    FBreakExec = true;
    QString ignored;
    if (m_toolProcess->state() != ChildProcess::State::Ready)
        (void)m_toolProcess->closeApplication(&ignored);
    if (m_copyProcess->state() != ChildProcess::State::Ready)
        (void)m_copyProcess->closeApplication(&ignored);
    if (m_toolProcess->state() == ChildProcess::State::Ready &&
        m_copyProcess->state() == ChildProcess::State::Ready)
        emit breakReleased();
}

void BatchRunner::onRowsRemoved(const QModelIndex &, int first, int last) {
    // Keep FItemIndex on the entry being processed, or just before the entry that followed it
    // when that entry itself is gone, so that nothing is skipped or run twice.
    if (FItemIndex > last)
        FItemIndex -= last - first + 1;
    else if (FItemIndex >= first)
        FItemIndex = first - 1;
}
