#pragma once

#include "JobStatus.h"

#include <QList>
#include <QString>

// What wvgain says of each file of one call, read from its console lines. With several files it
// names each before the lines about it ("name:"), in the order they were given, once while
// scanning and, with album gain, once more while writing; with one file it names none. Its
// lines of progress, values and writing are told from its messages, the words of the one
// version Sorvane ships with.
class GainLines {
public:
    explicit GainLines(int files = 0);

    // Reads a delivered line; gives the file it is about, or -1 for the call's own lines (its
    // banner, the album's results, its summary). Only finished lines move on to the next file.
    int read(const QString &line, bool finished);

    // How a file came out of the call, once it has ended: done where its values were written;
    // skipped where the call succeeded without writing them (the values were there, -n);
    // else failed.
    JobStatus outcome(int file, bool succeeded) const;
    // Why a file did not come out done: the tool's message about it, else the first message the
    // call gave about any of its files, with that file's name; empty when it gave none.
    QString reason(int file) const;

private:
    struct File {
        QString name;    // as the tool named it
        QString message; // the tool's last message about it
        bool written = false;
    };

    QList<File> m_files;
    int m_current;
};
