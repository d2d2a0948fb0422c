#include "RestoredExtension.h"

#include <QFile>

#include <algorithm>

namespace {

// The numbers of WavPack's block format (include/wavpack.h).
constexpr qsizetype HeaderSize = 32;
constexpr int IdMask = 0x3f; // without ID_ODD_SIZE and ID_LARGE
constexpr int IdOddSize = 0x40;
constexpr int IdLarge = 0x80;
constexpr int IdAltExtension = 0x28;
constexpr int MinStreamVersion = 0x402;
constexpr int MaxStreamVersion = 0x410;
// The library gives up after skipping this much before a header, and after this many blocks
// without samples.
constexpr qsizetype MaxSkipped = 1024 * 1024;
constexpr int MaxBlocksWithoutSamples = 17;
// What is read of a file: room for the skipped bytes and for the metadata that precedes the
// samples of the blocks looked at.
constexpr qsizetype ReadSize = MaxSkipped + 256 * 1024;

quint32 littleEndian32(const uchar *bytes) {
    return quint32(bytes[0]) | quint32(bytes[1]) << 8 | quint32(bytes[2]) << 16 |
           quint32(bytes[3]) << 24;
}

// Whether a block header starts at bytes, by the library's own test (read_next_header).
bool isBlockHeader(const uchar *b) {
    const int version = b[8] | b[9] << 8;
    return b[0] == 'w' && b[1] == 'v' && b[2] == 'p' && b[3] == 'k' && !(b[4] & 1) && b[6] < 16 &&
           !b[7] && (b[6] || b[5] || b[4] >= 24) && version >= MinStreamVersion &&
           version <= MaxStreamVersion && b[22] < 3 && !b[23];
}

// The offset of the next block header at or after from, or -1.
qsizetype nextBlock(QByteArrayView data, qsizetype from) {
    const auto *bytes = reinterpret_cast<const uchar *>(data.data());
    for (qsizetype at = from; at + HeaderSize <= data.size() && at - from <= MaxSkipped; ++at) {
        if (isBlockHeader(bytes + at))
            return at;
    }
    return -1;
}

// Walks the metadata entries of the block at offset that lie within data, and gives the
// extension the last alternate-extension entry among them holds, or extension unchanged.
QString extensionInBlock(QByteArrayView data, qsizetype offset, QString extension) {
    const auto *bytes = reinterpret_cast<const uchar *>(data.data());
    const qsizetype blockEnd = offset + 8 + littleEndian32(bytes + offset + 4);
    const qsizetype end = std::min(blockEnd, data.size());
    qsizetype at = offset + HeaderSize;
    while (end - at >= 2) {
        const int id = bytes[at];
        qsizetype length = qsizetype(bytes[at + 1]) << 1;
        at += 2;
        if (id & IdLarge) {
            if (end - at < 2)
                break;
            length += qsizetype(bytes[at]) << 9 | qsizetype(bytes[at + 1]) << 17;
            at += 2;
        }
        const qsizetype padded = length;
        if (id & IdOddSize) {
            if (length == 0)
                break;
            --length;
        }
        if (end - at < padded)
            break;
        if ((id & IdMask) == IdAltExtension && length > 0 && length < 8) {
            extension.clear();
            for (qsizetype i = 0; i < length; ++i) {
                const char c = char(bytes[at + i]);
                if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
                    extension += QLatin1Char(c);
            }
        }
        at += padded;
    }
    return extension;
}

} // namespace

QString restoredExtension(QByteArrayView fileStart) {
    QString extension;
    qsizetype offset = nextBlock(fileStart, 0);
    for (int block = 0; offset >= 0 && block < MaxBlocksWithoutSamples; ++block) {
        extension = extensionInBlock(fileStart, offset, extension);
        const auto *header = reinterpret_cast<const uchar *>(fileStart.data()) + offset;
        if (littleEndian32(header + 20) != 0) // block_samples: the first block with audio
            break;
        offset = nextBlock(fileStart, offset + 8 + littleEndian32(header + 4));
    }
    return extension.isEmpty() ? QStringLiteral("wav") : extension;
}

QString restoredExtensionOf(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return restoredExtension(file.read(ReadSize));
}
