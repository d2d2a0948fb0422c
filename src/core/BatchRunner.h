#pragma once

#include "ModeOptions.h"

#include <QObject>
#include <QPersistentModelIndex>

#include <functional>

class ChildProcess;
class JobList;

// Walks the job list from top to bottom, one child process at a time, and books each entry's
// outcome. It has no thread and no loop: the children's events drive it.
class BatchRunner : public QObject {
    Q_OBJECT
public:
    // currentSettings is asked afresh when each entry starts and when its tool ends, so a change
    // made during a batch applies from then on.
    BatchRunner(JobList *jobs, ChildProcess *toolProcess, ChildProcess *copyProcess,
                std::function<RunSettings()> currentSettings, QObject *parent = nullptr);

    // Exec: clears the statuses and starts with the first entry.
    void start();
    // Break: asks the running child to stop; with nothing running, releases a halted batch.
    void requestBreak();

signals:
    // Break enabled, Exec disabled.
    void batchStarted();
    // Break disabled, Exec enabled.
    void batchEnded();
    // Break pressed with nothing running: Break disabled, buttons re-evaluated.
    void breakReleased();
    // A tool could not be started; the batch halts until Break.
    void startFailed(const QString &message);
    // A failure inside the end handling, for the general error report.
    void errorOccurred(const QString &message);

private:
    void processNext(bool firstOfBatch);
    void endBatch();
    void onToolRead(const QString &line);
    void onToolTerminated(quint32 exitCode);
    void onCopyTerminated(quint32 exitCode);
    // Runs the process's command for GListItem, with the command and a failed start logged.
    bool runLogged(ChildProcess *process, QString *errorMessage);
    void continueOrEnd();
    void onRowsRemoved(const QModelIndex &parent, int first, int last);

    JobList *m_jobs;
    ChildProcess *m_toolProcess;
    ChildProcess *m_copyProcess;
    std::function<RunSettings()> m_currentSettings;

    int FItemIndex = -1;
    bool FBreakExec = false;
    QPersistentModelIndex GListItem;
};
