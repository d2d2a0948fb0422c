#pragma once

#include <QString>

#include <optional>

// The APEv2 item that holds a picture of a type, by the names players read ("Cover Art (Front)"
// for type 3, "Cover Art (Back)" for 4…), and the type of such an item; none for another key.
QString apePictureKey(int type);
std::optional<int> pictureTypeOfApeKey(const QString &key);

// The MIME type of picture data, from its first bytes; empty where they say none we know.
QString pictureMimeType(const QByteArray &data);
// An extension for a picture of a MIME type, with its dot, for the name APEv2 keeps with it.
QString pictureExtension(const QString &mimeType);
