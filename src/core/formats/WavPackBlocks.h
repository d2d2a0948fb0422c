#pragma once

#include <QByteArrayView>
#include <QtGlobal>

#include <functional>
#include <optional>

// WavPack's block format (include/wavpack.h) as far as Sorvane reads it: finding block headers in
// a stretch of a file and walking a block's metadata entries.
namespace WavPackBlocks {

constexpr qsizetype HeaderSize = 32;
// The library gives up after skipping this much before a header.
constexpr qsizetype MaxSkipped = 1024 * 1024;

// Header flags.
constexpr quint32 MonoFlag = 0x4;
constexpr quint32 FloatData = 0x80;
constexpr quint32 FalseStereo = 0x40000000;
constexpr quint32 DsdFlag = 0x80000000;
// The sample rate's index into the table of standard rates, and the one that says "another rate,
// in a metadata entry of its own".
constexpr int SampleRateShift = 23;
constexpr quint32 SampleRateMask = 0xfu << SampleRateShift;
constexpr int CustomSampleRate = 15;

// Metadata ids, without ID_ODD_SIZE and ID_LARGE.
constexpr int IdChannelInfo = 0x0d;
constexpr int IdMd5Checksum = 0x26;
constexpr int IdAltExtension = 0x28;
constexpr int IdAltMd5Checksum = 0x29;
constexpr int IdSampleRate = 0x27;

quint32 littleEndian32(const uchar *bytes);

struct Header {
    qsizetype blockSize; // the whole block, header included
    quint32 blockSamples;
    quint32 flags;
    // The samples of the whole file per channel; none where the writer did not know them.
    std::optional<quint64> totalSamples;
};

// The offset of the next block header at or after from, within MaxSkipped bytes, or -1.
qsizetype nextBlock(QByteArrayView data, qsizetype from);
// The header of the block at offset, which nextBlock found.
Header header(QByteArrayView data, qsizetype offset);
// Calls visit with the id and the data of each metadata entry of the block at offset that lies
// whole within data, in order.
void forEachMetadata(QByteArrayView data, qsizetype offset,
                     const std::function<void(int id, QByteArrayView entry)> &visit);

} // namespace WavPackBlocks
