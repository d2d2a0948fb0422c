#include "RestoredExtension.h"

#include "WavPackBlocks.h"

#include <QFile>

namespace {

// The library gives up after this many blocks without samples.
constexpr int MaxBlocksWithoutSamples = 17;
// What is read of a file: room for the skipped bytes and for the metadata that precedes the
// samples of the blocks looked at.
constexpr qsizetype ReadSize = WavPackBlocks::MaxSkipped + 256 * 1024;

// The extension the last alternate-extension entry of the block at offset holds, or extension
// unchanged.
QString extensionInBlock(QByteArrayView data, qsizetype offset, QString extension) {
    WavPackBlocks::forEachMetadata(data, offset, [&extension](int id, QByteArrayView entry) {
        if (id != WavPackBlocks::IdAltExtension || entry.isEmpty() || entry.size() >= 8)
            return;
        extension.clear();
        for (const char c : entry) {
            if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
                extension += QLatin1Char(c);
        }
    });
    return extension;
}

} // namespace

QString restoredExtension(QByteArrayView fileStart) {
    QString extension;
    qsizetype offset = WavPackBlocks::nextBlock(fileStart, 0);
    for (int block = 0; offset >= 0 && block < MaxBlocksWithoutSamples; ++block) {
        extension = extensionInBlock(fileStart, offset, extension);
        const WavPackBlocks::Header header = WavPackBlocks::header(fileStart, offset);
        if (header.blockSamples != 0) // the first block with audio
            break;
        offset = WavPackBlocks::nextBlock(fileStart, offset + header.blockSize);
    }
    return extension.isEmpty() ? QStringLiteral("wav") : extension;
}

QString restoredExtensionOf(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return restoredExtension(file.read(ReadSize));
}
