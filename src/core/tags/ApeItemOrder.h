#pragma once

#include <QString>
#include <QStringList>

// TagLib keeps an APEv2 tag's items by key, and so reads and writes them in the order of their
// names: "Cover Art (Back)" before "Cover Art (Front)", where ffmpeg and players that show the
// first picture take the back for the cover. These two see and set the order a file holds them
// in; every item stays byte for byte as it was.

// The keys of the items of the APEv2 tag at the end of the file at path (before an ID3v1 tag
// where there is one), in the file's order; empty where there is no such tag that reads whole.
QStringList apeItemOrder(const QString &path);

// Puts the items of that tag whose keys are in keys (in any case) first, in the order of keys,
// and the others after them as they were; false where the tag cannot be read or written so.
bool orderApeItems(const QString &path, const QStringList &keys);
