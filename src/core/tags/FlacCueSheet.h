#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The CUESHEET metadata block of the FLAC at path as a cue sheet's text, its FILE line naming
// that FLAC; none where it has no such block. TagLib reads no such block, and it is small:
// catalog number, tracks with their ISRC and index points, offsets counted in samples.
std::optional<QString> flacCueSheetBlock(const QString &path);

// The same for the data of such a block, of a FLAC of sampleRate (above 0) named fileName; none
// where the data is too short for the block's header.
std::optional<QString> flacCueSheetText(const QByteArray &block, int sampleRate,
                                        const QString &fileName);
