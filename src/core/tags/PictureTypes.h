#pragma once

#include <QString>

#include <optional>

// The APEv2 item that holds a picture of a type, by the names players read ("Cover Art (Front)"
// for type 3, "Cover Art (Back)" for 4…), and the type of such an item; none for another key.
QString apePictureKey(int type);
std::optional<int> pictureTypeOfApeKey(const QString &key);

// The MIME type of picture data, from its first bytes; empty where they say none we know.
QString pictureMimeType(const QByteArray &data);

// The name an APEv2 picture item keeps before its data, which wvunpack -xx, ffmpeg and mutagen
// take for its file name and tell its type by: the description with the extension of the
// picture's own type, by its data, else its MIME type ("表紙.jpg"; "front.jpg.jpg" for
// "front.jpg"), or "cover.jpg", "cover.png"… where there is no description.
QString apePictureName(const QString &description, const QByteArray &data, const QString &mimeType);
// The description such a name stands for: the name without that extension, none for "cover"
// with it (so that a description "cover" comes back as none), and a name of another kind as it
// is.
QString descriptionOfApePictureName(const QString &name, const QByteArray &data);
