/*
 * Finds the files beside a source that should follow its outputs, and copies them into the output
 * folder. companionFilesOf only reads the disk and pairs each source with a target. copyCompanions
 * then works through those pairs, settles name clashes by the chosen rule and logs each result.
 * CompanionFolders holds the state between entries: an entry claims its pair of folders first, so
 * that later entries with the same pair leave the copying alone.
 */
#include "Companions.h"

#include "FileJoin.h"
#include "Modes.h"
#include "OutputFiles.h"
#include "Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <algorithm>

namespace {

QString tr(const char *text) {
    return QCoreApplication::translate("Companions", text);
}

bool isCompanion(const QString &name) {
    static const QStringList extensions{
        QStringLiteral(".jpg"), QStringLiteral(".jpeg"), QStringLiteral(".png"),
        QStringLiteral(".gif"), QStringLiteral(".bmp"),  QStringLiteral(".webp"),
        QStringLiteral(".tif"), QStringLiteral(".tiff"), QStringLiteral(".pdf"),
        QStringLiteral(".txt"), QStringLiteral(".log"),  QStringLiteral(".nfo"),
        QStringLiteral(".m3u"), QStringLiteral(".m3u8"), QStringLiteral(".cue")};
    return extensions.contains(lowerCaseExtension(name));
}

// Audio is whatever at least one mode takes, so a format added to a mode counts here too.
bool isAudio(const QString &path) {
    const std::span<const Mode> all = modes();
    return std::any_of(all.begin(), all.end(),
                       [&path](const Mode &mode) { return mode.takes(path); });
}

QFileInfoList filesIn(const QString &folder) {
    return QDir(folder).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name);
}

// Whether the tree below folder holds audio; links to folders are not followed.
bool holdsAudio(const QString &folder) {
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        if (isAudio(it.next()))
            return true;
    }
    return false;
}

} // namespace

QList<CompanionFile> companionFilesOf(const CompanionCopy &copy) {
    QList<CompanionFile> files;
    // The file name is appended to target as it stands, so target, and with it copy.to, must end
    // in a separator.
    const auto add = [&](const QString &folder, const QString &target) {
        for (const QFileInfo &file : filesIn(folder)) {
            if (isCompanion(file.fileName()) &&
                !sameFile(file.filePath(), QDir::fromNativeSeparators(copy.embeddedCueSheet)))
                files << CompanionFile{QDir::toNativeSeparators(file.filePath()),
                                       target + file.fileName()};
        }
    };
    add(copy.from, copy.to);
    if (!copy.withSubfolders)
        return files;
    const QFileInfoList subfolders =
        QDir(copy.from).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    for (const QFileInfo &subfolder : subfolders) {
        // One audio file at any depth rules out the whole subfolder, its own companions included.
        if (subfolder.isSymLink() || holdsAudio(subfolder.filePath()))
            continue;
        QDirIterator it(subfolder.filePath(), QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                        QDirIterator::Subdirectories);
        // The iterator yields only what lies below the subfolder, so the subfolder itself is put
        // in first.
        QStringList folders{subfolder.filePath()};
        while (it.hasNext())
            folders << it.next();
        for (const QString &folder : std::as_const(folders)) {
            const QString below = QDir(copy.from).relativeFilePath(folder);
            // With from D:/in, the folder D:/in/Scans/Back gives Scans/Back/ below copy.to.
            add(folder, copy.to + QDir::toNativeSeparators(below + QLatin1Char('/')));
        }
    }
    return files;
}

void copyCompanions(const CompanionCopy &copy, const LogNote &log) {
    // The list is complete before the first copy, so files written here are not picked up as
    // companions.
    for (const CompanionFile &file : companionFilesOf(copy)) {
        QString target = file.target;
        const auto there = [](const QString &path) { return QFileInfo::exists(path); };
        if (there(target) && copy.existing == ExistingFiles::Skip) {
            log(tr("出力先にあるため写しませんでした: %1").arg(target), JobLog::Note::Plain);
            continue;
        }
        // Numbers the original target each time, so suffixes do not pile up: with the plain name
        // and number 2 taken, number 3 is used.
        for (int number = 2; there(target) && copy.existing == ExistingFiles::KeepBoth; ++number)
            target = numberedPath(file.target, number);
        QString reason;
        if (!QDir().mkpath(QFileInfo(target).absolutePath()) ||
            !joinFiles({file.source}, target, copy.existing == ExistingFiles::Replace, &reason))
            log(tr("写せません: %1 (%2)").arg(file.source, reason), JobLog::Note::Detail);
        else
            log(tr("写しました: %1").arg(target), JobLog::Note::Plain);
    }
}

bool CompanionFolders::claim(const CompanionCopy &copy) {
    // A path cannot contain the null character, so two different pairs cannot join into the same
    // key, as "a" + "bc" and "ab" + "c" would without it.
    const QString pair = folderKey(copy.from) + QChar(0) + folderKey(copy.to);
    if (m_claimed.contains(pair))
        return false;
    m_claimed.insert(pair);
    return true;
}
