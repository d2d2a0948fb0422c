#pragma once

#include <QByteArray>

// What a FLAC PICTURE block says of its image besides the data: its size in pixels, its colour
// depth in bits per pixel, and the number of colours of an indexed image (0 for another). Read
// from the image's header as metaflac --import-picture-from reads it: a JPEG's first SOFn frame
// (precision times components), a PNG's IHDR (an indexed one counts 24 bits, and its colours in
// PLTE), a GIF's screen descriptor (24 bits, the colours of its global table); all 0 where the
// data holds none of these.
struct PictureGeometry {
    quint32 width = 0;
    quint32 height = 0;
    quint32 depth = 0;
    quint32 colors = 0;

    bool operator==(const PictureGeometry &) const = default;
};

PictureGeometry pictureGeometry(const QByteArray &data);
