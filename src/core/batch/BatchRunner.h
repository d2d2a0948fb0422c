#pragma once

#include "BatchJob.h"
#include "BatchOptions.h"
#include "CodecTools.h"
#include "Companions.h"
#include "GainQueue.h"
#include "JobStatus.h"

#include <QObject>
#include <QPersistentModelIndex>
#include <QSet>

#include <functional>

class JobList;
struct Mode;

// Walks the job list from top to bottom and books each entry's outcome, running up to the chosen
// number of jobs at once: an entry's run (EntryRun, whose steps are in EntryRecipe.cpp), or a
// wvgain call over an album's entries (GainCall). It has no thread and no loop: the children's
// events drive it.
class BatchRunner : public QObject {
    Q_OBJECT
public:
    enum class State {
        Idle,     // no batch
        Running,  // entries start as slots become free
        Halted,   // a start failed: nothing new starts, Break releases the batch
        Breaking, // Break asked the running children to stop; the batch ends after the last
    };

    // currentOptions is asked afresh when the batch starts and whenever a tool or copy ends, so
    // a change made during a batch applies from then on. The entries that start after an end
    // take the options read for it: nothing can change them in between, and each read goes
    // through every option control of the window.
    BatchRunner(JobList *jobs, const ToolPaths &tools, std::function<BatchOptions()> currentOptions,
                QObject *parent = nullptr);
    ~BatchRunner() override;

    // Exec: clears the statuses and starts with the first entry.
    void start();
    // Break: asks every running child to stop; with nothing running, releases a halted batch.
    void requestBreak();

    // The tools the next entries run.
    void setToolPaths(const ToolPaths &tools) { m_tools = tools; }

    State state() const { return m_state; }
    // From Exec until the batch has ended or been released.
    bool isRunning() const { return m_state != State::Idle; }
    // Some tool or copy is running.
    bool childRunning() const;
    // The share of the batch done, in whole percent rounded down: entries that ended (完了,
    // エラー, 中止) and the percentages of the running ones, over all entries of the list; an
    // entry broken off (中断) counts as not done.
    int progressPercent() const;

signals:
    // Exec has begun a batch.
    void batchStarted();
    // The batch has come to its end: nothing runs and nothing is left to start.
    void batchEnded();
    // Break has released a batch in which nothing ran: a halted one, or one whose new files
    // only waited for their albums.
    void breakReleased();
    // A tool could not be started; the batch halts until Break.
    void startFailed(const QString &message);
    // A failure inside the end handling, for the general error report; the batch halts.
    void errorOccurred(const QString &message);
    // The last running child has ended and its end has been handled: nothing runs now.
    void childrenEnded();
    // progressPercent() may have changed.
    void progressChanged();

private:
    // Books the entry at FItemIndex "中止", with the reason in its log and tooltip.
    void skipEntry(const QString &reason);
    // Starts entries in list order while the budget of jobs allows, passing over skipped ones and
    // those whose output folder cannot be made, and waiting while the next one would write a
    // file a running entry writes; ends the batch when nothing runs and nothing is left to start.
    void startEntries(const BatchOptions &options);
    // Starts wvgain for the entry after FItemIndex and the later ones of its album, or passes
    // over it where an album call took it already or the mode does not take it; false when the
    // call could not start.
    bool startNextGainEntry(const Mode &mode, const BatchOptions &options);
    // Starts wvgain, within the budget, on each album of waiting new files whose folder nothing
    // writes into any more; false when a call could not start.
    bool startWaitingGain(const Mode *mode, const BatchOptions &options, int jobs);
    // The folders a running entry, or one still to start in mode, writes into (see folderKey).
    QSet<QString> foldersStillWritten(const Mode *mode, const BatchOptions &options) const;
    // Whether a running entry writes file.
    bool writtenByRunning(const QString &file) const;
    // Makes the folder the entry at FItemIndex writes into; false, with the entry booked
    // "エラー" and the reason in its log, when it cannot be made.
    bool prepareOutputFolder(const QString &folder);
    // Starts job in a place of the budget; false when it could not start, and the batch halted.
    bool launch(BatchJob *job);
    void onJobEnded(BatchJob *job, const JobEnd &end);
    // The one place that writes an outcome into the list.
    void book(const QPersistentModelIndex &entry, JobStatus status);
    // As the batch ends: the new files still waiting never got their values.
    void interruptWaitingGain();
    // After a job has ended, with the options read for its end.
    void continueOrEnd(const BatchOptions &options);
    void endBatch();
    void onRowsRemoved(const QModelIndex &parent, int first, int last);

    JobList *m_jobs;
    ToolPaths m_tools;
    std::function<BatchOptions()> m_currentOptions;
    State m_state = State::Idle;
    QList<BatchJob *> m_running;
    GainQueue m_gain;
    CompanionFolders m_companions;
    // The files entries of this batch wrote (see folderKey), and the path of each one's entry.
    QHash<QString, QString> m_writers;

    bool m_launching = false; // within launch()
    // The entry started or skipped last; -1 before the first of a batch.
    int FItemIndex = -1;
    // Break was pressed in this batch: every job running then is broken off, none starts.
    bool FBreakExec = false;
};
