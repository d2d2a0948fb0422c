#pragma once

#include "GainAlbums.h"
#include "GainCall.h"

#include <QSet>

#include <optional>

class JobList;
struct Mode;

// The albums wvgain is to run on: in the ReplayGain mode, the entries that an album call took
// before the cursor reached them; after compressing, the new files waiting for their album, each
// album released once nothing writes into its folder any more, and broken off when the batch
// ends without it.
class GainQueue {
public:
    explicit GainQueue(JobList *jobs);

    // As a batch begins.
    void clear();

    // The call for the entry at row, as the cursor reaches it: with album gain, with the later
    // entries of its album that mode takes, which the cursor then passes over. A later entry of
    // the same file is logged and given in duplicates, for the runner to book "中止".
    GainAlbum albumFrom(int row, const Mode &mode, bool albumGain,
                        QList<QPersistentModelIndex> *duplicates);
    // Whether an album call took the entry at row; it is passed over from now on.
    bool passClaimed(int row);

    // New files whose entry waits for their album's values.
    void wait(const QPersistentModelIndex &entry, const QStringList &files);
    bool hasWaiting() const { return !m_waiting.isEmpty(); }
    // The first album of waiting files whose folder is not among foldersStillWritten (see
    // folderKey), taken off the queue; none when no album is ready.
    std::optional<GainAlbum> takeReady(const QSet<QString> &foldersStillWritten, bool albumGain);
    // An album whose call could not start waits on.
    void putBack(const GainAlbum &album);
    // As the batch ends: the entries still waiting, which never get their values.
    QList<QPersistentModelIndex> takeWaiting();

private:
    bool isClaimed(int row) const;

    JobList *m_jobs;
    GainAlbums m_albums;
    // Entries after the cursor that an album call has taken already.
    QList<QPersistentModelIndex> m_claimed;
    struct Waiting {
        QPersistentModelIndex entry;
        QString file;
    };
    QList<Waiting> m_waiting;
};
