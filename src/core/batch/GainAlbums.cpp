#include "GainAlbums.h"

#include "Paths.h"

GainAlbums::GainAlbums(std::function<QString(const QString &)> albumOf)
    : m_albumOf(std::move(albumOf)) {}

bool GainAlbums::sameAlbum(const QString &file, const QString &other) {
    return keyOf(file) == keyOf(other);
}

QString GainAlbums::keyOf(const QString &file) {
    const auto known = m_keys.constFind(file);
    if (known != m_keys.constEnd())
        return *known;
    // A file name never holds a zero, so no folder and album run into another pair.
    const QString key = folderKey(splitPath(file).folder) + QChar(0) + m_albumOf(file);
    m_keys.insert(file, key);
    return key;
}
