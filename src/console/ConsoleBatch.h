#pragma once

#include "CommandLine.h"
#include "JobStatus.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QTimer>

#include <cstdio>
#include <vector>

class BatchRunner;
class JobList;
class QModelIndex;

// The exit status of a batch: 3 when a tool could not be started; else 1 when an entry reads
// "エラー" or "中断", or never came to an end; else 0, every entry "完了" or "中止".
int batchExitStatus(const QList<JobStatus> &statuses, bool toolFailedToStart);

// The console's face of a batch: runs it with the runner, as Exec and Break do in the window, and
// prints a line for each entry as it ends (its status word, its path, and why it failed, was
// skipped or stopped), on a terminal the progress line of the batch, and at the end the summary
// the window shows under its list.
class ConsoleBatch : public QObject {
    Q_OBJECT
public:
    ConsoleBatch(JobList *jobs, BatchRunner *runner, Verbosity verbosity,
                 QObject *parent = nullptr);

    // Exec; finished() comes once the batch is over.
    void start();
    // Break, for Ctrl-C: every running tool is asked to stop, and the batch ends once the last
    // has ended and cleaned up. Asked again, the break goes again to whatever still runs.
    void requestBreak();

signals:
    void finished(int exitStatus);

private:
    void onStatusChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight);
    void printEntry(int row);
    void onToolFailedToStart(const QString &message);
    // A batch halted by a failed start goes no further: once the tools still running have
    // ended, it is released as Break would.
    void releaseHalted();
    void onEnded();

    // Writes whole lines, the progress line drawn again below them.
    void print(FILE *stream, const QString &lines);
    void drawProgress();
    void eraseProgress();

    JobList *m_jobs;
    BatchRunner *m_runner;
    Verbosity m_verbosity;
    bool m_showsProgress;
    QTimer m_progressTimer;
    QString m_progressShown; // the progress line on the terminal now; empty for none
    QElapsedTimer m_time;
    std::vector<bool> m_printed; // per row: its line has been printed in this batch
    bool m_toolFailedToStart = false;
    int m_loggedLast = -1; // the row whose log grew last
    int m_breaks = 0;
};
