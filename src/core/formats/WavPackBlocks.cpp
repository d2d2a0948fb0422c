/*
 * Finds WavPack block headers in a byte buffer, decodes their fields and walks the metadata behind
 * them. An offset must come from nextBlock first, as header and forEachMetadata read the header
 * there without a bounds check. Nothing is copied: visit gets views into the caller's data.
 */
#include "WavPackBlocks.h"

#include <algorithm>

namespace WavPackBlocks {

namespace {

constexpr int IdMask = 0x3f;
constexpr int IdOddSize = 0x40;
constexpr int IdLarge = 0x80;
constexpr int MinStreamVersion = 0x402;
constexpr int MaxStreamVersion = 0x410;

// Whether a block header starts at bytes, by the library's own test (read_next_header).
bool isBlockHeader(const uchar *b) {
    const int version = b[8] | b[9] << 8;
    // The size field must be even, at least 24 and below 1 MiB. With the 8 bytes header() adds, a
    // block spans at least HeaderSize, so stepping by blockSize moves forward.
    return b[0] == 'w' && b[1] == 'v' && b[2] == 'p' && b[3] == 'k' && !(b[4] & 1) && b[6] < 16 &&
           !b[7] && (b[6] || b[5] || b[4] >= 24) && version >= MinStreamVersion &&
           version <= MaxStreamVersion && b[22] < 3 && !b[23];
}

const uchar *bytesOf(QByteArrayView data) {
    return reinterpret_cast<const uchar *>(data.data());
}

} // namespace

quint32 littleEndian32(const uchar *bytes) {
    return quint32(bytes[0]) | quint32(bytes[1]) << 8 | quint32(bytes[2]) << 16 |
           quint32(bytes[3]) << 24;
}

qsizetype nextBlock(QByteArrayView data, qsizetype from) {
    const uchar *bytes = bytesOf(data);
    for (qsizetype at = from; at + HeaderSize <= data.size() && at - from <= MaxSkipped; ++at) {
        if (isBlockHeader(bytes + at))
            return at;
    }
    return -1;
}

Header header(QByteArrayView data, qsizetype offset) {
    const uchar *b = bytesOf(data) + offset;
    // 40 bits since WavPack 5: the low 32 at 12, the high 8 at 11; all ones for "not known".
    const quint64 total = quint64(b[11]) << 32 | littleEndian32(b + 12);
    return {.blockSize = qsizetype(littleEndian32(b + 4)) + 8,
            .blockSamples = littleEndian32(b + 20),
            .flags = littleEndian32(b + 24),
            .totalSamples = littleEndian32(b + 12) == 0xffffffffu
                                ? std::nullopt
                                : std::optional<quint64>(total)};
}

void forEachMetadata(QByteArrayView data, qsizetype offset,
                     const std::function<void(int id, QByteArrayView entry)> &visit) {
    const uchar *bytes = bytesOf(data);
    const qsizetype end = std::min(offset + header(data, offset).blockSize, data.size());
    qsizetype at = offset + HeaderSize;
    while (end - at >= 2) {
        const int id = bytes[at];
        // Sizes count 16-bit words: a size byte of 3 means 6 bytes.
        qsizetype length = qsizetype(bytes[at + 1]) << 1;
        at += 2;
        if (id & IdLarge) {
            if (end - at < 2)
                return;
            // Size bytes 1, 2, 0 give 2 + 1024 + 0 = 1026 bytes.
            length += qsizetype(bytes[at]) << 9 | qsizetype(bytes[at + 1]) << 17;
            at += 2;
        }
        // The step keeps the padding byte that an odd entry hides: 6 stored bytes are visited as
        // 5, yet at moves on by 6.
        const qsizetype padded = length;
        if (id & IdOddSize) {
            // With nothing to drop, length would become -1, so the walk ends.
            if (length == 0)
                return;
            --length;
        }
        if (end - at < padded)
            return;
        visit(id & IdMask, data.sliced(at, length));
        at += padded;
    }
}

} // namespace WavPackBlocks
