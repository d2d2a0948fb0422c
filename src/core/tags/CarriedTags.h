#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// One key of a tag with its values, under TagLib's common name for it ("ALBUMARTIST",
// "TRACKNUMBER", "DATE"…, the names of Vorbis comments); a key TagLib does not know keeps its own.
struct TagField {
    QString key{};
    QStringList values{};

    bool operator==(const TagField &) const = default;
};

// A picture as its file keeps it; type is its number in the list FLAC and ID3v2 share (3 is the
// front cover, 4 the back).
struct TagPicture {
    int type = 0;
    QString mimeType{};
    QString description{};
    QByteArray data{};

    bool operator==(const TagPicture &) const = default;
};

// What a file's tags give another format to carry: fields, pictures and a cue sheet, and what of
// them could not be read.
struct CarriedTags {
    QList<TagField> fields{};
    QList<TagPicture> pictures{};
    QString cueSheet{}; // its text, empty for none
    // The encoding it was read in from a file beside the source ("Shift-JIS"), for the log; empty
    // for one the source's tags held, which are Unicode.
    QString cueSheetEncoding{};
    // What was found but could not be read or carried, each in our own words, for the log.
    QStringList notCarried{};

    // Nothing to write.
    bool nothingToWrite() const;
    // Nothing to write and nothing to say.
    bool isEmpty() const;
    // The values of key, empty where there is none.
    QStringList values(const QString &key) const;
};
