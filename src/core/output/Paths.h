#pragma once

#include <QString>

// A path split at its last delimiter; folder keeps the delimiter, so folder + name is the path.
struct SplitPath {
    QString folder;
    QString name;
};

SplitPath splitPath(const QString &fullPath);

// The extension from the last "." of the file-name part, dot included, ASCII lower-cased;
// empty when the name has no dot.
QString lowerCaseExtension(const QString &path);

// The path with its extension (if any) dropped and newExtension appended.
QString replaceExtension(const QString &path, const QString &newExtension);

// The self-extractor made from the compressed file at path: X.exe beside X.wv.
QString selfExtractorPath(const QString &compressedPath);

// A folder as this system compares names, to look it up: cleaned, and where case does not tell
// names apart, lower case.
QString folderKey(const QString &folder);

// Whether two paths name the same file, as this system compares names.
bool sameFile(const QString &a, const QString &b);

// The folders of folder from the parent of addedFrom on, ending with the delimiter, as a tree is
// kept below an output folder: "Music/Artist/Album/" for "/data/Music/Artist/Album/" added from
// "/data/Music/"; below the root where addedFrom is one; folder's own name where it lies outside.
QString keptFolderBelow(const QString &folder, const QString &addedFrom);
