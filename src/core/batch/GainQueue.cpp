/*
 * Decides which files go together into one gain call, in two separate ways. While a cursor walks
 * the list, albumFrom() gathers later entries and claims them, and passClaimed() then lets the
 * cursor skip them. For files that are written first, wait() queues them and takeReady() releases
 * a group once its folder is no longer written to; putBack() and takeWaiting() deal with those not
 * served. Both ways share the album keys remembered in m_albums, which clear() drops together with
 * both lists.
 */
#include "GainQueue.h"

#include "JobList.h"
#include "Modes.h"
#include "Paths.h"
#include "TagReading.h"

#include <QCoreApplication>

#include <algorithm>

GainQueue::GainQueue(JobList *jobs) : m_jobs(jobs), m_albums(albumOfWavPack) {}

void GainQueue::clear() {
    m_albums.clear();
    m_claimed.clear();
    m_waiting.clear();
}

GainAlbum GainQueue::albumFrom(int row, const Mode &mode, bool albumGain,
                               QList<QPersistentModelIndex> *duplicates) {
    const QString first = m_jobs->entry(row).path();
    GainAlbum album{{m_jobs->reference(row)}, {first}};
    // Without album gain the loop does not run, and the call gets this one file.
    for (int later = row + 1; albumGain && later < m_jobs->count(); ++later) {
        const QString file = m_jobs->entry(later).path();
        // sameAlbum() stands last because it may have to read tags, which is needless for entries
        // already ruled out.
        if (isClaimed(later) || !mode.takes(file) || !m_albums.sameAlbum(first, file))
            continue;
        const QPersistentModelIndex entry = m_jobs->reference(later);
        // Claimed before the duplicate test, so that the cursor passes over duplicates as well.
        m_claimed << entry;
        // wvgain would count its audio twice in the album.
        if (std::any_of(album.files.begin(), album.files.end(),
                        [&file](const QString &f) { return sameFile(f, file); })) {
            m_jobs->appendLog(entry,
                              QCoreApplication::translate(
                                  "GainQueue", "同じファイルがこのアルバムの前の項目にあります"));
            *duplicates << entry;
            continue;
        }
        album.entries << entry;
        album.files << file;
    }
    return album;
}

bool GainQueue::isClaimed(int row) const {
    return std::any_of(m_claimed.begin(), m_claimed.end(), [row](const QPersistentModelIndex &e) {
        // The reference follows its row: an entry claimed at row 5 is found at row 4 once row 2 is
        // removed.
        return e.isValid() && e.row() == row;
    });
}

bool GainQueue::passClaimed(int row) {
    // The claim is used up here, so a second call for the same row gives false.
    return m_claimed.removeIf(
               [row](const QPersistentModelIndex &e) { return e.isValid() && e.row() == row; }) > 0;
}

void GainQueue::wait(const QPersistentModelIndex &entry, const QStringList &files) {
    for (const QString &file : files)
        m_waiting << Waiting{entry, file};
}

std::optional<GainAlbum> GainQueue::takeReady(const QSet<QString> &foldersStillWritten,
                                              bool albumGain) {
    const auto ready =
        std::find_if(m_waiting.begin(), m_waiting.end(), [&](const Waiting &waiting) {
            return !foldersStillWritten.contains(folderKey(splitPath(waiting.file).folder));
        });
    if (ready == m_waiting.end())
        return std::nullopt;
    // A copy, because removeIf() changes the list that ready points into.
    const QString first = ready->file;
    GainAlbum album;
    m_waiting.removeIf([&](const Waiting &waiting) {
        // Files of one album share a folder key, so testing the first file's folder above covers
        // the others too.
        if (!(sameFile(waiting.file, first) ||
              (albumGain && m_albums.sameAlbum(first, waiting.file))))
            return false;
        album.entries << waiting.entry;
        album.files << waiting.file;
        return true;
    });
    return album;
}

void GainQueue::putBack(const GainAlbum &album) {
    // These go to the end of the queue, so other files that are ready come first in the next
    // takeReady().
    for (int i = 0; i < album.entries.size(); ++i)
        m_waiting << Waiting{album.entries[i], album.files[i]};
}

QList<QPersistentModelIndex> GainQueue::takeWaiting() {
    QList<QPersistentModelIndex> entries;
    for (const Waiting &waiting : std::as_const(m_waiting)) {
        // An entry may wait with several files but is given once, at the place of its first.
        if (!entries.contains(waiting.entry))
            entries << waiting.entry;
    }
    m_waiting.clear();
    return entries;
}
