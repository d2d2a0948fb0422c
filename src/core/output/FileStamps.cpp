/*
 * Records existence, size and two times for each path at construction, then looks at the same
 * paths again on request and compares.
 */
#include "FileStamps.h"

#include <QFileInfo>

FileStamps::FileStamps(const QStringList &files) {
    for (const QString &file : files)
        m_stamps << stampOf(file);
}

FileStamps::Stamp FileStamps::stampOf(const QString &file) {
    const QFileInfo info(file);
    if (!info.exists())
        return {file, false, 0, {}, {}};
    return {file, true, info.size(), info.lastModified(), info.metadataChangeTime()};
}

QStringList FileStamps::changedFiles() const {
    QStringList changed;
    for (const Stamp &before : m_stamps) {
        const Stamp now = stampOf(before.file);
        // A path missing before and present now differs in exists; one that has since gone is left
        // out.
        if (now.exists && now != before)
            changed << before.file;
    }
    return changed;
}

QStringList FileStamps::files() const {
    QStringList files;
    for (const Stamp &stamp : m_stamps)
        files << stamp.file;
    return files;
}
