#pragma once

#include <QString>

#include <optional>

// The CUESHEET metadata block of the FLAC at path as a cue sheet's text, its FILE line naming
// that FLAC; none where it has no such block. TagLib reads no such block, and it is small:
// catalog number, tracks with their ISRC and index points, offsets counted in samples.
std::optional<QString> flacCueSheetBlock(const QString &path);
