#pragma once

#include "CarriedTags.h"

#include <QString>

// Writes tags into the finished output at path, by its extension: a WavPack file's APEv2 tag
// (keys as ApeKeys.h gives them, pictures as binary items named as PictureTypes.h gives it, the
// cue sheet as "Cuesheet", all in the source's order), or a FLAC's Vorbis comments, PICTURE blocks
// (in the source's order, with the size and colours of their images) and CUESHEET tag; what the
// output holds besides stays.
// The file is one no one else sees yet (the tool wrote it under a temporary name), which takes
// its name only once this has read the tag back: a break, a full disk or a killed program leaves
// no half-tagged output. Gives why it could not; empty when it did.
QString writeCarriedTags(const QString &path, const CarriedTags &tags);
