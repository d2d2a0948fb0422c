#include "FolderFiles.h"

#include "FileNameOrder.h"
#include "FolderListing.h"
#include "Modes.h"
#include "Paths.h"
#include "Platform.h"

#include <QDir>
#include <QSet>

namespace {

// Covers, logs, cue sheets and the like stay out of a tree's entries: they come along beside
// the entries' outputs, and a cue sheet is read where it belongs.
bool someModeTakes(const QString &name) {
    static const QSet<QString> extensions = [] {
        QSet<QString> all;
        for (const Mode &mode : modes())
            for (const QString &extension : mode.extensions)
                all.insert(extension);
        return all;
    }();
    return extensions.contains(lowerCaseExtension(name));
}

QString withDelimiter(const QString &folder) {
    return !folder.isEmpty() && Platform::isPathDelimiter(folder.back())
               ? folder
               : folder + Platform::pathDelimiter();
}

// A folder as the user is told of it.
QString shownFolder(QString folder) {
    if (folder.size() > 1 && Platform::isPathDelimiter(folder.back()))
        folder.chop(1);
    return QDir::toNativeSeparators(folder);
}

class TreeWalk {
public:
    TreeWalk(const FileManagerOrder &order, FolderFiles &found) : m_order(order), m_found(found) {}

    // folder ends with the delimiter.
    void enter(const QString &folder) {
        const QByteArray identity = folderIdentity(folder);
        if (!identity.isEmpty()) {
            if (m_entered.contains(identity))
                return;
            m_entered.insert(identity);
        }
        FolderContents contents;
        if (!listFolder(folder, contents)) {
            m_found.complete = false;
            m_found.unreadable.append(shownFolder(folder));
        }
        QStringList names;
        names.reserve(contents.files.size() + contents.folders.size());
        for (QString &file : contents.files)
            if (someModeTakes(file))
                names.append(std::move(file));
        const qsizetype fileCount = names.size();
        names.append(contents.folders);
        for (const qsizetype position : m_order.positions(names)) {
            if (position < fileCount)
                m_found.paths.append(folder + names[position]);
            else
                enter(folder + names[position] + Platform::pathDelimiter());
        }
    }

private:
    const FileManagerOrder &m_order;
    FolderFiles &m_found;
    QSet<QByteArray> m_entered;
};

} // namespace

FolderFiles folderFiles(const QString &folder, FolderDepth depth, const FileManagerOrder &order) {
    FolderFiles found;
    const QString named = withDelimiter(folder);
    if (depth == FolderDepth::WholeTree) {
        TreeWalk(order, found).enter(named);
        return found;
    }
    FolderContents contents;
    found.complete = listFolder(named, contents);
    // Listings come in the file system's own order, on Linux that of a hash.
    order.sort(contents.files);
    found.paths.reserve(contents.files.size());
    for (const QString &file : std::as_const(contents.files))
        found.paths.append(named + file);
    found.subfolders = int(contents.folders.size());
    return found;
}
