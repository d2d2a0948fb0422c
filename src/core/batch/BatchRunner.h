#pragma once

#include "BatchOptions.h"
#include "CodecTools.h"
#include "EntryPlan.h"
#include "FileStamps.h"
#include "GainAlbums.h"
#include "GainLines.h"
#include "JobStatus.h"
#include "SourceSteps.h"
#include "TagCarrying.h"

#include <QObject>
#include <QPersistentModelIndex>
#include <QSet>

#include <array>
#include <functional>
#include <optional>

class ChildProcess;
class JobList;
struct Mode;

// Walks the job list from top to bottom and books each entry's outcome, running up to the chosen
// number of entries at once, each in a slot of its own: a tool process and, after a successful
// compression, a self-extractor copy. wvgain takes the entries of an album in one call, which
// fills one slot. It has no thread and no loop: the children's events
// drive it.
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
    // Break enabled, Exec disabled.
    void batchStarted();
    // Break disabled, Exec enabled.
    void batchEnded();
    // Break pressed with nothing running: Break disabled, buttons re-evaluated.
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
    // One entry at a time: its tool, then perhaps its copy.
    struct Slot {
        ChildProcess *tool = nullptr; // JvCreateProcess1 in the first slot
        ChildProcess *copy = nullptr; // JvCreateProcess2 in the first slot
        // The entry whose tool or copy runs here; valid until its end has been handled, or
        // until its row is removed.
        QPersistentModelIndex GListItem;
        // The entry's plan; while the slot is busy no other entry writes its files.
        EntryPlan plan;
        // For an entry whose audio passes through a pipe, its tool's files before it ran.
        FileStamps outputsBefore;
        // For a wvgain call: the entries of its files, in the order of its command, and what it
        // said of each; GListItem is the first.
        QList<QPersistentModelIndex> gainEntries;
        GainLines gainLines;

        bool busy() const;
    };

    // Books the entry at FItemIndex "中止", with the reason in its log and tooltip.
    void skipEntry(const QString &reason);
    // Starts entries in list order while slots are free, passing over skipped ones and those
    // whose output folder cannot be made, and waiting while the next one would write a file a
    // running entry writes; ends the batch when nothing runs and nothing is left to start.
    void startEntries(const BatchOptions &options);
    // Starts wvgain for the entry after FItemIndex and the later ones of its album, or passes
    // over it where an album call took it already or the mode does not take it; false when the
    // call could not start.
    bool startNextGainEntry(const Mode &mode, const BatchOptions &options);
    bool startGainCall(int slot, const Mode &mode, const BatchOptions &options);
    bool runGainCall(int slot, const QList<QPersistentModelIndex> &entries,
                     const QStringList &files, const GainOptions &options);
    // Books the slot's entry "完了", or, where its mode writes ReplayGain after compressing,
    // sets its new file waiting for the rest of its album.
    void bookDone(int slot, const BatchOptions &options);
    // The folders a running entry, or one still to start in mode, writes into (see folderKey).
    QSet<QString> foldersStillWritten(const Mode *mode, const BatchOptions &options) const;
    // Starts wvgain, while slots are free, on each album of waiting new files whose folder
    // nothing writes into any more; false when a call could not start.
    bool startWaitingGain(const Mode *mode, const BatchOptions &options, int jobs);
    // As the batch ends: the waiting entries never got their values.
    void interruptWaitingGain();
    // Whether the entry at row belongs to an album call started before the cursor reached it;
    // takes it off the list when passed.
    bool isClaimed(int row) const;
    bool passClaimed(int row);
    void onGainRead(int slot, const QString &line, bool finished);
    void onGainEnded(int slot, quint32 exitCode);
    // Whether a busy slot's entry writes file.
    bool writtenByRunning(const QString &file) const;
    // Makes the folder the entry at FItemIndex writes into; false, with the entry booked
    // "エラー" and the reason in its log, when it cannot be made.
    bool prepareOutputFolder(const QString &folder);
    // Starts the tool for the entry at FItemIndex; false when it could not start.
    bool startEntry(int slot, const EntryPlan &plan);
    // Sends the break to every running child; failed hears of each that it could not reach.
    void breakChildren(const std::function<void(Slot &, const QString &)> &failed);
    void onToolRead(int slot, const QString &line, bool finished);
    void onToolEnded(int slot, quint32 exitCode);
    // Proves and finishes a piped entry whose tools have ended, given what became of its tags;
    // whether its output stands.
    bool finishPiped(Slot &slot, quint32 exitCode, std::optional<TagOutcome> tags);
    // Our own notes into the log of the slot's entry.
    LogNote logNote(const Slot &slot);
    // The files the entry's tool writes: every file it writes but the self-extractor.
    static QStringList toolOutputs(const EntryPlan &plan);
    // What the tool's own exit line cannot say, logged before it: that the user broke the entry
    // off, or, for a failure, what Sorvane sees of the folder the tool was to write into (tools
    // often name the file they could not create, not why).
    void noteStopped(const Slot &slot);
    void explainToolEnd(const Slot &slot, quint32 exitCode);
    void onCopyEnded(int slot, quint32 exitCode);
    // Joins the self-extractor here, where the system has no command for it, and books the entry.
    void joinSelfExtractor(int slot, const BatchOptions &options);
    // Runs the process's command for the slot's entry, with the command and a failed start
    // logged.
    bool runLogged(const Slot &slot, ChildProcess *process, QString *errorMessage);
    void book(int slot, JobStatus status);
    // After a slot has become free, with the options read for its end.
    void continueOrEnd(const BatchOptions &options);
    void halt();
    void endBatch();
    int freeSlot() const;
    int runningCount() const;
    void onRowsRemoved(const QModelIndex &parent, int first, int last);

    JobList *m_jobs;
    ToolPaths m_tools;
    std::function<BatchOptions()> m_currentOptions;
    std::array<Slot, JobCount::Maximum> m_slots;
    State m_state = State::Idle;
    GainAlbums m_albums;
    // Entries after FItemIndex that an album call has taken already.
    QList<QPersistentModelIndex> m_claimed;
    // Compressed entries whose new files wait for the rest of their album before wvgain runs.
    struct GainWaiting {
        QPersistentModelIndex entry;
        QString file;
    };
    QList<GainWaiting> m_gainWaiting;

    // The entry started or skipped last; -1 before the first of a batch.
    int FItemIndex = -1;
    // Break was pressed in this batch: every tool that ends from now on reads "中断".
    bool FBreakExec = false;
};
