/*
 * Reports a batch on the console while BatchRunner works through the JobList. Status changes in
 * the list lead to one line per finished entry, and the end of the batch leads to the summary and
 * to finished with the exit status. A progress line, redrawn by a timer, shares the terminal with
 * those lines, so output goes through print, which takes it away and puts it back. start has to
 * come first, as it sizes the record of printed rows and starts the clock. A runner that halts
 * because a tool could not start is released here, since no one is there to answer.
 */
#include "ConsoleBatch.h"

#include "BatchRunner.h"
#include "BatchSummary.h"
#include "JobList.h"
#include "ProgressLine.h"
#include "Terminal.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

// Redrawn at this pace at most: tools print their percentage far more often.
constexpr int ProgressIntervalMs = 100;

// A percentage means that the entry is still being worked on, so neither it nor an empty status
// counts as an end.
bool hasOutcome(const JobStatus &status) {
    return status.kind() != JobStatus::None && status.kind() != JobStatus::Percentage;
}

bool failed(const JobStatus &status) {
    return status.kind() == JobStatus::Error || status.kind() == JobStatus::Interrupted;
}

// The reason's lines as one, for the entry's one line.
QString oneLine(const QString &text) {
    // For example "Cannot open\n  file.wav\n" becomes "Cannot open file.wav".
    QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (QString &line : lines)
        line = line.trimmed();
    return lines.join(QLatin1Char(' '));
}

QString indented(const QString &text) {
    QString result;
    for (const QString &line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        result += QStringLiteral("    ") + line + QLatin1Char('\n');
    return result;
}

} // namespace

// A tool that could not start outranks failed entries: 3 is given even where others ended in an
// error. An entry left without an outcome counts as 1, and an empty list gives 0.
int batchExitStatus(const QList<JobStatus> &statuses, bool toolFailedToStart) {
    if (toolFailedToStart)
        return 3;
    const bool allEnded = std::all_of(statuses.begin(), statuses.end(), [](const JobStatus &s) {
        return hasOutcome(s) && !failed(s);
    });
    return allEnded ? 0 : 1;
}

// The progress line rewrites itself with carriage returns, so it is shown only where standard
// output is a terminal and stays out of redirected files.
ConsoleBatch::ConsoleBatch(JobList *jobs, BatchRunner *runner, Verbosity verbosity, QObject *parent)
    : QObject(parent), m_jobs(jobs), m_runner(runner), m_verbosity(verbosity),
      m_showsProgress(verbosity != Verbosity::Quiet && Terminal::isTerminal(stdout)) {
    connect(m_jobs, &JobList::dataChanged, this, &ConsoleBatch::onStatusChanged);
    // A job logs its command as it starts it, so the entry logged last is the one whose tool
    // could not start.
    connect(m_jobs, &JobList::logChanged, this, [this](int row) {
        // A log that was emptied names no command, so it must not move the row that
        // onToolFailedToStart prints.
        if (!m_jobs->logText(row).isEmpty())
            m_loggedLast = row;
    });
    connect(m_runner, &BatchRunner::startFailed, this, &ConsoleBatch::onToolFailedToStart);
    connect(m_runner, &BatchRunner::errorOccurred, this, &ConsoleBatch::onToolFailedToStart);
    // Queued, so that the runner's state is read after the code that emitted the signal has
    // returned.
    connect(m_runner, &BatchRunner::childrenEnded, this, &ConsoleBatch::releaseHalted,
            Qt::QueuedConnection);
    connect(m_runner, &BatchRunner::batchEnded, this, &ConsoleBatch::onEnded);
    connect(m_runner, &BatchRunner::breakReleased, this, &ConsoleBatch::onEnded);
    m_progressTimer.setInterval(ProgressIntervalMs);
    connect(&m_progressTimer, &QTimer::timeout, this, &ConsoleBatch::drawProgress);
}

void ConsoleBatch::start() {
    // Sized before the runner starts, because onStatusChanged ignores rows beyond it and their
    // outcomes would go unprinted.
    m_printed.assign(size_t(m_jobs->count()), false);
    m_time.start();
    if (m_showsProgress) {
        m_progressTimer.start();
        drawProgress();
    }
    m_runner->start();
}

void ConsoleBatch::requestBreak() {
    if (!m_runner->isRunning())
        return;
    // The count only picks the message: the first request says that running tools are waited for,
    // later ones that the break was sent again. Each is passed on to the runner.
    ++m_breaks;
    if (m_verbosity != Verbosity::Quiet)
        print(stderr, m_breaks == 1 ? tr("中断しています。実行中のツールの終了を待ちます") + u'\n'
                                    : tr("実行中のツールにもう一度中断を送りました") + u'\n');
    m_runner->requestBreak();
}

void ConsoleBatch::onStatusChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight) {
    // A change may span several columns; it matters here if the status column lies within its
    // range.
    if (topLeft.column() > JobList::StatusColumn || bottomRight.column() < JobList::StatusColumn)
        return;
    for (int row = topLeft.row(); row <= bottomRight.row(); ++row) {
        if (size_t(row) < m_printed.size() && !m_printed[size_t(row)] &&
            hasOutcome(m_jobs->entry(row).status)) {
            // Marked before printing, because print may redraw the progress line, whose count of
            // ended entries comes from m_printed. The mark also keeps a later change of the same
            // row from printing it twice.
            m_printed[size_t(row)] = true;
            printEntry(row);
        }
    }
}

void ConsoleBatch::printEntry(int row) {
    const JobEntry &entry = m_jobs->entry(row);
    if (m_verbosity == Verbosity::Quiet && !failed(entry.status))
        return;
    QString line = entry.status.text() + QStringLiteral("  ") + entry.path();
    // The list offers the reason as the tooltip of the status cell, possibly in several lines.
    const QString reason = oneLine(
        m_jobs->data(m_jobs->index(row, JobList::StatusColumn), Qt::ToolTipRole).toString());
    if (!reason.isEmpty())
        line += QStringLiteral(": ") + reason;
    line += u'\n';
    if (m_verbosity == Verbosity::Verbose)
        line += indented(m_jobs->logText(row));
    print(stdout, line);
}

void ConsoleBatch::onToolFailedToStart(const QString &message) {
    m_toolFailedToStart = true;
    // The system's words, then the entry's log: the command that could not start, the tool named.
    QString text = QStringLiteral("sorvane-batch: ") + oneLine(message) + u'\n';
    if (m_loggedLast >= 0 && m_loggedLast < m_jobs->count())
        text += indented(m_jobs->logText(m_loggedLast));
    print(stderr, text);
    // Queued, so that the break is not requested from inside the runner's own signal.
    QMetaObject::invokeMethod(this, &ConsoleBatch::releaseHalted, Qt::QueuedConnection);
}

void ConsoleBatch::releaseHalted() {
    // With a child still running nothing is done yet; the call queued by childrenEnded tries
    // again. The runner is asked directly, so no message about a break by the user appears.
    if (m_runner->state() == BatchRunner::State::Halted && !m_runner->childRunning())
        m_runner->requestBreak();
}

void ConsoleBatch::onEnded() {
    // The timer and the progress line go first, so that print finds nothing to redraw and the
    // summary stays the last output.
    m_progressTimer.stop();
    eraseProgress();
    QList<JobStatus> statuses;
    statuses.reserve(m_jobs->count());
    for (int row = 0; row < m_jobs->count(); ++row)
        statuses << m_jobs->entry(row).status;
    if (m_verbosity != Verbosity::Quiet)
        print(stdout, summaryText(batchSummary(statuses, m_time.elapsed())) + u'\n');
    emit finished(batchExitStatus(statuses, m_toolFailedToStart));
}

void ConsoleBatch::print(FILE *stream, const QString &lines) {
    // Noted before the erasing, which clears m_progressShown. The line is taken away for standard
    // error too, as both streams may show in the same terminal.
    const bool redraw = !m_progressShown.isEmpty();
    eraseProgress();
    Terminal::write(stream, lines);
    if (redraw)
        drawProgress();
}

void ConsoleBatch::drawProgress() {
    const int ended =
        int(std::count_if(m_printed.begin(), m_printed.end(), [](bool b) { return b; }));
    const QString text =
        progressLineText(m_runner->progressPercent(), ended, m_jobs->count(), m_time.elapsed());
    if (text == m_progressShown)
        return;
    // A shorter text would leave the end of the old one standing: going from 40 columns to 37 adds
    // 3 spaces. Columns are compared, not characters, since wide characters take up two.
    const int blank = terminalColumns(m_progressShown) - terminalColumns(text);
    Terminal::write(stdout, u'\r' + text + QString(std::max(blank, 0), u' '));
    m_progressShown = text;
}

void ConsoleBatch::eraseProgress() {
    if (m_progressShown.isEmpty())
        return;
    // Overwrites the line with spaces and returns to its start, where the next output begins.
    // Clearing the text makes a second call do nothing and lets drawProgress write the same text
    // again.
    Terminal::write(stdout, u'\r' + QString(terminalColumns(m_progressShown), u' ') + u'\r');
    m_progressShown.clear();
}
