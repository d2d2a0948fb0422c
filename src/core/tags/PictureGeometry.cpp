#include "PictureGeometry.h"

#include <QByteArrayView>
#include <QtEndian>

#include <optional>

namespace {

quint32 byteAt(QByteArrayView data, qsizetype at) {
    return quint8(data[at]);
}

quint32 bigEndian16(QByteArrayView data, qsizetype at) {
    return qFromBigEndian<quint16>(data.data() + at);
}

quint32 bigEndian32(QByteArrayView data, qsizetype at) {
    return qFromBigEndian<quint32>(data.data() + at);
}

quint32 littleEndian16(QByteArrayView data, qsizetype at) {
    return qFromLittleEndian<quint16>(data.data() + at);
}

// Chunks of a length, a type, the data and a CRC; IHDR first, PLTE before the image data.
std::optional<PictureGeometry> pngGeometry(QByteArrayView data) {
    constexpr qsizetype ChunkFrame = 12;
    constexpr quint32 HeaderLength = 13;
    if (!data.startsWith("\x89PNG\r\n\x1a\n"))
        return std::nullopt;
    PictureGeometry geometry;
    bool indexed = false;
    for (qsizetype at = 8; at + ChunkFrame <= data.size();) {
        const quint32 length = bigEndian32(data, at);
        if (length > quint32(data.size() - at - ChunkFrame))
            return std::nullopt;
        const QByteArrayView type = data.sliced(at + 4, 4);
        if (type == "IHDR" && length == HeaderLength) {
            geometry.width = bigEndian32(data, at + 8);
            geometry.height = bigEndian32(data, at + 12);
            const quint32 bits = byteAt(data, at + 16);
            // Samples per pixel by colour type: grey, -, RGB, indexed, grey and alpha, -, RGBA.
            const quint32 colourType = byteAt(data, at + 17);
            indexed = colourType == 3;
            switch (colourType) {
            case 0:
                geometry.depth = bits;
                break;
            case 2:
                geometry.depth = bits * 3;
                break;
            case 4:
                geometry.depth = bits * 2;
                break;
            case 6:
                geometry.depth = bits * 4;
                break;
            case 3:
                // A palette's entries are 8-bit RGB whatever the depth of its indices.
                geometry.depth = 24;
                break;
            default:
                break;
            }
            if (!indexed)
                return geometry;
        } else if (indexed && type == "PLTE") {
            geometry.colors = length / 3;
            return geometry;
        }
        at += ChunkFrame + length;
    }
    return std::nullopt;
}

bool isStartOfFrame(quint32 marker) {
    // SOF0 to SOF15 but for DHT (C4), JPG (C8) and DAC (CC), which share their range.
    return marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
}

// Segments of a marker (0xFF, its code) and a length that counts itself; a frame header (SOFn)
// holds the precision, the height, the width and the number of components, before the scan
// (SOS) starts.
std::optional<PictureGeometry> jpegGeometry(QByteArrayView data) {
    constexpr quint32 ScanStart = 0xda;
    constexpr quint32 ImageEnd = 0xd9;
    constexpr quint32 FrameHeaderLength = 8;
    if (!data.startsWith("\xff\xd8"))
        return std::nullopt;
    for (qsizetype at = 2;;) {
        while (at < data.size() && byteAt(data, at) != 0xff)
            ++at;
        while (at < data.size() && byteAt(data, at) == 0xff)
            ++at;
        if (at + 3 > data.size())
            return std::nullopt;
        const quint32 marker = byteAt(data, at);
        if (marker == ScanStart || marker == ImageEnd)
            return std::nullopt;
        const quint32 length = bigEndian16(data, at + 1);
        if (length < 2 || length > quint32(data.size() - at - 1))
            return std::nullopt;
        if (isStartOfFrame(marker)) {
            if (length < FrameHeaderLength)
                return std::nullopt;
            return PictureGeometry{.width = bigEndian16(data, at + 6),
                                   .height = bigEndian16(data, at + 4),
                                   .depth = byteAt(data, at + 3) * byteAt(data, at + 8)};
        }
        at += 1 + length;
    }
}

// The logical screen descriptor after the signature: width, height, and the size of the global
// colour table in its packed byte.
std::optional<PictureGeometry> gifGeometry(QByteArrayView data) {
    constexpr qsizetype HeaderSize = 14;
    if (data.size() < HeaderSize || !(data.startsWith("GIF87a") || data.startsWith("GIF89a")))
        return std::nullopt;
    return PictureGeometry{.width = littleEndian16(data, 6),
                           .height = littleEndian16(data, 8),
                           .depth = 24,
                           .colors = 1u << ((byteAt(data, 10) & 0x07) + 1)};
}

} // namespace

PictureGeometry pictureGeometry(const QByteArray &data) {
    for (const auto read : {pngGeometry, jpegGeometry, gifGeometry}) {
        if (const std::optional<PictureGeometry> geometry = read(data))
            return *geometry;
    }
    return {};
}
