/*
 * Runs one gain tool process over a group of files and turns its console output into statuses and
 * logs for the entries. After start(), each line read goes through m_lines, which tells the file
 * it is about, and the end of the process books all entries in one ended signal. One index runs
 * through the album's entries, its files and m_lines, so their order must stay the same. An entry
 * may stand at several indexes, one for each of its files.
 */
#include "GainCall.h"

#include "ChildProcess.h"
#include "EntryRun.h"
#include "GainCommand.h"
#include "JobList.h"
#include "LoggedStart.h"
#include "Progress.h"

// m_lines takes its size from the member, not from the parameter, which has been moved from by
// then; this needs m_album declared before m_lines.
GainCall::GainCall(JobList *jobs, const QString &gainer, const GainOptions &options,
                   GainAlbum album, QObject *parent)
    : BatchJob(parent), m_jobs(jobs), m_tool(new ChildProcess(this)), m_album(std::move(album)),
      m_lines(int(m_album.files.size())) {
    m_tool->setCommand(gainCommand(gainer, options, m_album.files));
    connect(m_tool, &ChildProcess::read, this, &GainCall::onRead);
    connect(m_tool, &ChildProcess::terminated, this, &GainCall::onEnded);
}

void GainCall::start() {
    // The album must hold at least one entry, both for first() and for sliced(1) below.
    const QPersistentModelIndex first = m_album.entries.first();
    QString error;
    const bool started = startLogged(
        *m_tool,
        [this, first](const QString &text, JobLog::Note kind) {
            m_jobs->appendLog(first, text, kind);
        },
        &error);
    // Every entry of the album shows the one command that runs for it.
    for (const QPersistentModelIndex &entry : entries().sliced(1))
        m_jobs->appendLog(entry, commandLineNote(*m_tool));
    if (!started)
        emit ended({.startFailure = JobEnd::StartFailure::First, .message = error});
}

void GainCall::requestBreak(bool logFailures) {
    // Set before the tool is asked to close, so the entries are booked as interrupted whatever
    // exit code follows.
    m_broken = true;
    QString reason;
    // logFailures only decides about the log line; a tool that is not in the Ready state is asked
    // to close either way.
    if (m_tool->state() != ChildProcess::State::Ready && !m_tool->closeApplication(&reason) &&
        logFailures)
        m_jobs->appendLog(m_album.entries.first(), tr("中断を送れません: %1").arg(reason));
}

void GainCall::onRead(const QString &line, bool finished) {
    // Unfinished lines are read too, so that progress shows at once; they do not move m_lines on
    // to another file.
    const int file = m_lines.read(line, finished);
    const QString digits = GetProgress(line);
    if (file >= 0 && !digits.isEmpty()) {
        m_jobs->setStatus(m_album.entries[file], JobStatus::percentage(digits));
        emit progressed();
    }
    if (!finished)
        return;
    // The call's own lines, such as the album's values, belong to each of its entries.
    for (int i = 0; i < m_album.entries.size(); ++i) {
        if (file < 0 || file == i)
            m_jobs->appendToolOutput(m_album.entries[i], line, !digits.isEmpty());
    }
}

QList<QPersistentModelIndex> GainCall::entries() const {
    QList<QPersistentModelIndex> entries;
    for (const QPersistentModelIndex &entry : m_album.entries) {
        // Entries A, A, B give A, B, so an entry with several files is booked once.
        if (!entries.contains(entry))
            entries << entry;
    }
    return entries;
}

void GainCall::onEnded(quint32 exitCode) {
    JobEnd end;
    for (const QPersistentModelIndex &entry : entries()) {
        // An entry with several files (an album image's tracks) is done when all of them are.
        JobStatus status = JobStatus::Done;
        if (m_broken) {
            status = JobStatus::Interrupted;
            m_jobs->appendLog(entry, brokenOffNote(), JobLog::Note::Reason);
        } else {
            for (int i = 0; i < m_album.entries.size(); ++i) {
                if (m_album.entries[i] != entry)
                    continue;
                // With a failing exit code and only the first of three tracks written, the
                // outcomes are Done, Error, Error: the entry becomes Error, and a reason is logged
                // for each of the two.
                const JobStatus file = m_lines.outcome(i, exitCode == 0);
                const QString reason = m_lines.reason(i);
                if (file == JobStatus::Done)
                    continue;
                if (status == JobStatus::Done)
                    status = file;
                m_jobs->appendLog(
                    entry, reason.isEmpty() ? tr("wvgain は値を書き込みませんでした") : reason,
                    JobLog::Note::Reason);
            }
        }
        m_jobs->appendLog(entry, m_tool->endDescription());
        end.outcomes << EntryOutcome{.entry = entry, .status = status};
    }
    emit ended(end);
}
