#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// What a cue sheet says, read by a small line reader of our own from the text decodeCueSheet
// gives. Debian's libcue (2.2.1) does not fit: its flex/bison parser reads a FILE* and knows
// nothing of encodings, where we have Unicode text already decoded from Shift-JIS or GB18030;
// its API has no REM DISCNUMBER or TOTALDISCS; it had an out-of-bounds write in 2023
// (CVE-2023-43641); and it would be one more library to cross-build for Windows.
//
// The rules: one command a line (CRLF, LF or CR), blanks before it, its keyword in any case; a
// value in double quotes up to the next quote (or the line's end), else the rest of the line.
// TITLE, PERFORMER and SONGWRITER before the first TRACK are the album's, after it the track's;
// REM fields count before the first TRACK only. Lines that are no command we know, and INDEX and
// REM lines whose numbers cannot be read, are ignored, as players do; a TRACK line without a
// number still begins a track, so that its lines are not taken for the one before.

constexpr int CueFramesPerSecond = 75;

struct CueTrack {
    int number = 0; // 0 where the TRACK line gave none that can be read
    QString type{}; // "AUDIO", "MODE1/2352"… as written
    QString title{};
    QString performer{};
    QString songwriter{};
    QString isrc{};
    std::optional<qint64> index00Frames{}; // the pregap's start, in 1/75 s from the file's start
    std::optional<qint64> index01Frames{}; // the track's own start
    int fileIndex = -1;                    // into CueSheet::files; -1 before any FILE line

    bool operator==(const CueTrack &) const = default;
};

struct CueSheetFile {
    QString name{};
    QString type{}; // "WAVE", "BINARY"… as written; empty where the line gave none

    bool operator==(const CueSheetFile &) const = default;
};

struct CueSheet {
    QString title{};
    QString performer{};
    QString songwriter{};
    QString date{};
    QString genre{};
    QString comment{};
    QString catalog{};
    std::optional<int> disc{};
    std::optional<int> totalDiscs{};
    QList<CueSheetFile> files{};
    QList<CueTrack> tracks{};

    bool operator==(const CueSheet &) const = default;
};

CueSheet parseCueSheet(const QString &text);

// A time as a cue sheet writes it, mm:ss:ff (minutes as many digits as they need, at least two),
// the samples at sampleRate truncated to the frame; empty for negative samples or a rate that is
// not positive.
QString cueTime(qint64 samples, int sampleRate);
