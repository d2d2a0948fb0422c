/*
 * Computes the MD5 of the bytes in a WAV file's first data chunk, leaving headers and other chunks
 * out. It walks the chunks from the start, and returns an empty array when the file cannot be read
 * as expected.
 */
#include "WavData.h"

#include <QCryptographicHash>
#include <QFile>
#include <QtEndian>

QByteArray wavDataMd5Of(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray riff = file.read(12);
    if (riff.size() < 12 || !riff.startsWith("RIFF") || riff.mid(8, 4) != "WAVE")
        return {};
    // Each pass moves at least 8 bytes on, so the walk ends.
    for (;;) {
        const QByteArray chunk = file.read(8);
        if (chunk.size() < 8)
            return {};
        const quint32 size = qFromLittleEndian<quint32>(chunk.constData() + 4);
        if (chunk.startsWith("data")) {
            QCryptographicHash md5(QCryptographicHash::Md5);
            constexpr qint64 BlockSize = 1 << 20;
            for (qint64 left = size; left > 0;) {
                const QByteArray block = file.read(std::min(left, BlockSize));
                // A file shorter than its chunk size claims gives no hash, rather than one of
                // partial audio.
                if (block.isEmpty())
                    return {};
                md5.addData(block);
                left -= block.size();
            }
            return md5.result();
        }
        // Chunks are padded to an even size.
        if (!file.seek(file.pos() + size + (size & 1)))
            return {};
    }
}
