/*
 * Path helpers that work on the text of a path alone and never touch the disk. The splitting and
 * extension functions share one search for the last delimiter, while the folder functions
 * normalise with QDir::cleanPath before they compare or relate paths.
 */
#include "Paths.h"

#include "Platform.h"

#include <QDir>

namespace {

int lastDelimiter(const QString &path) {
    for (int i = int(path.size()) - 1; i >= 0; --i) {
        if (Platform::isPathDelimiter(path[i]))
            return i;
    }
    return -1;
}

// Position of the extension's dot, or -1 when the file-name part has none.
int extensionDot(const QString &path) {
    const int dot = int(path.lastIndexOf(QLatin1Char('.')));
    // In "/a.b/song" the dot at 2 precedes the delimiter at 4, so it belongs to a folder; with
    // neither present, -1 > -1 is false and gives -1.
    return dot > lastDelimiter(path) ? dot : -1;
}

} // namespace

SplitPath splitPath(const QString &fullPath) {
    // Without a delimiter, -1 + 1 gives 0: the folder is empty and the name is the whole path.
    const int cut = lastDelimiter(fullPath) + 1;
    return {fullPath.left(cut), fullPath.mid(cut)};
}

QString lowerCaseExtension(const QString &path) {
    const int dot = extensionDot(path);
    QString extension = dot < 0 ? QString() : path.mid(dot);
    for (QChar &c : extension) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + ('a' - 'A'));
    }
    return extension;
}

QString replaceExtension(const QString &path, const QString &newExtension) {
    const int dot = extensionDot(path);
    return (dot < 0 ? path : path.left(dot)) + newExtension;
}

QString selfExtractorPath(const QString &compressedPath) {
    return replaceExtension(compressedPath, QStringLiteral(".exe"));
}

QString folderKey(const QString &folder) {
    // Cleaning drops a trailing slash, so "/a/b/" and "/a/b" share a key.
    const QString clean = QDir::cleanPath(folder);
    return Platform::fileNameCaseSensitivity() == Qt::CaseSensitive ? clean : clean.toLower();
}

bool sameFile(const QString &a, const QString &b) {
    return QDir::cleanPath(a).compare(QDir::cleanPath(b), Platform::fileNameCaseSensitivity()) == 0;
}

QString keptFolderBelow(const QString &folder, const QString &addedFrom) {
    // Going up one level keeps addedFrom's own name in the result: "/data/Music/" gives the base
    // "/data".
    const QString base =
        QDir::cleanPath(QDir::fromNativeSeparators(addedFrom) + QStringLiteral("/.."));
    const QString clean = QDir::cleanPath(QDir::fromNativeSeparators(folder));
    QString kept = QDir(base).relativeFilePath(clean);
    // "." means folder is the base itself; an absolute result means no relative path exists, as
    // between Windows drives.
    if (kept.startsWith(QLatin1String("..")) || QDir::isAbsolutePath(kept) || kept == u'.')
        kept = QDir(clean).dirName();
    return QDir::toNativeSeparators(kept + QLatin1Char('/'));
}
