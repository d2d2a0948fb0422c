#pragma once

#include "CarriedTags.h"
#include "CueSheet.h"

#include <QList>
#include <QString>

// An album image: one audio file of a whole disc with a cue sheet naming where each track begins,
// split into a file per track. What of that needs no tool: whether the sheet describes such an
// image, where the cuts fall, the tracks' file names and their tags. Every reason not to split
// is decided here, before anything is written, in the system's own words for the log.

// A track's samples in the image: [first, end).
struct TrackRange {
    int number = 0;
    qint64 first = 0;
    qint64 end = 0;

    bool operator==(const TrackRange &) const = default;
};

// The ranges, one per track of the sheet in its order; none, and why, where it cannot be split.
struct AlbumSplit {
    QList<TrackRange> ranges{};
    QString problem{};
};

// Why the sheet describes no album image, empty where it does: it must have tracks, each an
// AUDIO one with a number above the one before and an INDEX 01, all in the one FILE the sheet
// names before its first track. That file's name need not be the image's: a sheet carried in a
// file names the WAV it was made from.
QString whyNotAnAlbumImage(const CueSheet &sheet);

// Where the image of sampleRate and totalSamples is cut: each track from its INDEX 01 to the
// next one's, the first from the image's start (what comes before its INDEX 01, a pregap or a
// hidden track, stays with it), the last to the end. A track's pregap (INDEX 00) thus ends the
// track before it, as on the disc. Not split where the sheet is no album image, where an INDEX 01
// lies at or past the end of the audio or not after the one before, or where at this rate an
// INDEX 01 that makes a cut falls between two samples (a rate that is no multiple of 75).
AlbumSplit albumSplit(const CueSheet &sheet, int sampleRate, qint64 totalSamples);

// Whether ranges cover [0, totalSamples) exactly, in order, none of them empty.
bool tilesImage(const QList<TrackRange> &ranges, qint64 totalSamples);

// The range as the log shows it, in cue time: "03:25:40 - 07:12:03".
QString cueTimes(const TrackRange &range, int sampleRate);

// The name of the track's file: "NN - TITLE.ext", NN its number in two digits (three above 99),
// the title without what Windows forbids in a name (\ / : * ? " < > | and control characters
// become _, blanks at its start and blanks and dots at its end are dropped), cut to keep the name
// within 255 bytes of UTF-8; "NN.ext" where that leaves no title. extension comes with its dot
// (".wv").
QString trackFileName(const CueTrack &track, const QString &extension);

// The tags of the sheet's track at trackIndex: its title, artist (the album's performer where
// it has none of its own), composer, "n/total" number and ISRC, and the album's title, artist,
// date, genre, comment and "d/t" disc number, merged with those of the image's tags that speak
// of the whole album, and all its pictures. The sheet's values win; the result has no cue sheet,
// and says again what of the image's tags could not be read.
CarriedTags trackTags(const CueSheet &sheet, int trackIndex, const CarriedTags &imageTags);
