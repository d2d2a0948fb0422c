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
