#pragma once

#include <QHash>
#include <QString>

#include <functional>

// Which of a batch's WavPack files make one album for wvgain: those in one folder whose tags
// name the same album; the files of a folder without an album tag make one album too. Each
// file's tag is read once per batch.
class GainAlbums {
public:
    // albumOf gives the album a file's tag names, empty for none.
    explicit GainAlbums(std::function<QString(const QString &file)> albumOf);

    bool sameAlbum(const QString &file, const QString &other);
    // As a new batch begins: the tags are read afresh.
    void clear() { m_keys.clear(); }

private:
    QString keyOf(const QString &file);

    std::function<QString(const QString &)> m_albumOf;
    QHash<QString, QString> m_keys;
};
