#pragma once

#include "CarriedTags.h"

namespace TagLib::ID3v2 {
class Tag;
}

// Adds what an ID3v2 tag holds to tags: its frames as TagLib maps them to common keys, its
// attached pictures, and the frames it cannot map as not carried.
void addId3v2Tag(const TagLib::ID3v2::Tag &tag, CarriedTags &tags);
