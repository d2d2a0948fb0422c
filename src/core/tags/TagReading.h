#pragma once

#include "CarriedTags.h"

// Everything another format carries of the file at path, by its extension: a FLAC's Vorbis
// comments, PICTURE blocks and cue sheet (its CUESHEET tag or block); the ID3v2 tag of a WAV
// (else its LIST INFO chunk), an AIFF or a DSF; a WavPack file's APEv2 tag, under the common
// keys. A cue sheet of the same name beside a source that is not WavPack comes before one the
// file holds. The tag flac writes of a channel layout is not carried. Other formats carry
// nothing.
CarriedTags readCarriedTags(const QString &path);
// The album a WavPack file's APEv2 tag names (its first "Album" value), empty for none.
QString albumOfWavPack(const QString &path);
