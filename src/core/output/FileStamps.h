#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// What files looked like before a run, so that after a failure only what the run itself wrote is
// removed: a file that was there and was not touched is the user's and stays.
class FileStamps {
public:
    FileStamps() = default;
    explicit FileStamps(const QStringList &files);

    // The files that were made or changed since.
    QStringList changedFiles() const;
    // Every file looked at.
    QStringList files() const;

private:
    struct Stamp {
        QString file;
        bool exists = false;
        qint64 size = 0;
        QDateTime modified;
        QDateTime metadataChanged;

        bool operator==(const Stamp &) const = default;
    };
    static Stamp stampOf(const QString &file);

    QList<Stamp> m_stamps;
};
