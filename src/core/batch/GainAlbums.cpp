#include "GainAlbums.h"

#include "Paths.h"
#include "Platform.h"

#include <QDir>

GainAlbums::GainAlbums(std::function<QString(const QString &)> albumOf)
    : m_albumOf(std::move(albumOf)) {}

bool GainAlbums::sameAlbum(const QString &file, const QString &other) {
    return keyOf(file) == keyOf(other);
}

QString GainAlbums::keyOf(const QString &file) {
    const auto known = m_keys.constFind(file);
    if (known != m_keys.constEnd())
        return *known;
    QString folder = QDir::cleanPath(splitPath(file).folder);
    if (Platform::fileNameCaseSensitivity() == Qt::CaseInsensitive)
        folder = folder.toLower();
    // A file name never holds a zero, so no folder and album run into another pair.
    const QString key = folder + QChar(0) + m_albumOf(file);
    m_keys.insert(file, key);
    return key;
}
