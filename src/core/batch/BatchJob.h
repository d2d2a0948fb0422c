#pragma once

#include "JobStatus.h"

#include <QList>
#include <QObject>
#include <QPersistentModelIndex>
#include <QString>
#include <QStringList>

// What became of one entry of a job.
struct EntryOutcome {
    QPersistentModelIndex entry;
    JobStatus status{};
    // Its new files that wait for the rest of their album before wvgain runs on them (an album
    // image's tracks, else one); the entry then keeps its last percentage, and status is not
    // booked.
    QStringList waitsForGain{};
};

// How a job ended, reported once, whatever happened.
struct JobEnd {
    // A child that could not be started halts the batch until Break.
    enum class StartFailure {
        None,
        First,     // before anything ran for the job's entries, which keep no outcome
        InItsLife, // a later step's: its entry reads "エラー", and the error report says why
    };
    QList<EntryOutcome> outcomes{};
    StartFailure startFailure = StartFailure::None;
    QString message{}; // the system's words for a failed start
};

// A job of a batch, which takes one of its parallel places while it runs: one entry's run, or
// one wvgain call over the entries of an album. Its children's events drive it.
class BatchJob : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Starts its first child. Where that cannot start, or nothing is left to run, ended() comes
    // before start() returns, and the job may be gone once it has: a handler of ended() may
    // spin an event loop, such as a message box's.
    virtual void start() = 0;
    // Asks its running children to break off; the log of its entry says of each that could not
    // be reached, unless the list is going away.
    virtual void requestBreak(bool logFailures = true) = 0;
    // The files it writes, which no other entry may write while it runs, and the entry's file
    // that they are made of.
    virtual QStringList writtenFiles() const { return {}; }
    virtual QString source() const { return {}; }
    // The folder it writes new files into, which their albums wait for; empty for none.
    virtual QString writtenFolder() const { return {}; }

signals:
    // A percentage of its entries has changed.
    void progressed();
    // Once, after which it runs no more.
    void ended(const JobEnd &end);
};
