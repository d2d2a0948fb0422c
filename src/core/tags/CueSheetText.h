#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// A cue sheet's text, or why it has none that can be read.
struct CueSheetReading {
    std::optional<QString> text{}; // none where there is no sheet, or it cannot be read
    QString problem{};             // empty where there is none, or it was read
    QString encoding{};            // the one it was read in, by the name users know it by
};

// A cue sheet's bytes as text: by its byte-order mark where it has one, else in the encoding
// uchardet finds in it (Shift-JIS, GB18030, Big5, Windows-1251, ISO-8859-1…); the text otherwise
// unchanged.
CueSheetReading decodeCueSheet(const QByteArray &bytes);

// The cue sheet of the same name beside the audio file at path (Album.cue beside Album.flac).
CueSheetReading readCueSheetBeside(const QString &path);

// The file Sorvane writes beside a restored file for a cue sheet that came in its WavPack file:
// NAME.cue for NAME.wav.
QString cueSheetPathFor(const QString &restoredPath);

// The bytes of that file: UTF-8 with a byte-order mark, the players' sign of UTF-8, each FILE
// line naming the restored file.
QByteArray cueSheetForRestored(const QString &text, const QString &restoredFileName);
