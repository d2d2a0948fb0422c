#pragma once

#include "CarriedTags.h"

#include <QList>

// The keys of an APEv2 tag as players read them, from TagLib's common names and back: TagLib's
// own mapping ("ALBUMARTIST" is "Album Artist", "DATE" "Year", "TRACKNUMBER" "Track",
// "DISCNUMBER" "Disc", "REMIXER" "MixArtist"), written in the capitals players show, with a
// track's number and count joined as "3/12" and split again on the way back, a disc's alike.
// A key of neither list keeps its name.
QList<TagField> toApeItems(const QList<TagField> &fields);
QList<TagField> fromApeItems(const QList<TagField> &items);
