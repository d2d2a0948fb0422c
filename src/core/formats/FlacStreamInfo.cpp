#include "FlacStreamInfo.h"

#include <QFile>

#include <algorithm>

namespace {

constexpr qsizetype Id3HeaderSize = 10;
constexpr qsizetype StreamInfoSize = 34;
constexpr int StreamInfoType = 0;

// An ID3v2 tag's size: a 28-bit number in four bytes of seven bits, plus its header and, when its
// flags say so, a footer of the header's size.
qsizetype id3TagSize(QByteArrayView data) {
    if (data.size() < Id3HeaderSize || !data.startsWith("ID3"))
        return 0;
    const auto *b = reinterpret_cast<const uchar *>(data.data());
    if ((b[6] | b[7] | b[8] | b[9]) & 0x80)
        return 0;
    const qsizetype body = qsizetype(b[6]) << 21 | qsizetype(b[7]) << 14 | b[8] << 7 | b[9];
    const bool footer = b[5] & 0x10;
    return Id3HeaderSize * (footer ? 2 : 1) + body;
}

std::optional<FlacStreamInfo> streamInfo(QByteArrayView stream) {
    // "fLaC", then the first metadata block, which is always STREAMINFO: a header of a type byte
    // and a 24-bit big-endian length, then its 34 bytes.
    if (!stream.startsWith("fLaC") || stream.size() < 8 + StreamInfoSize)
        return std::nullopt;
    const auto *b = reinterpret_cast<const uchar *>(stream.data()) + 4;
    const int length = b[1] << 16 | b[2] << 8 | b[3];
    if ((b[0] & 0x7f) != StreamInfoType || length < StreamInfoSize)
        return std::nullopt;
    // After the block and frame sizes (10 bytes): sample rate (20 bits), channels - 1 (3),
    // bits per sample - 1 (5), total samples (36), MD5 (128).
    const uchar *info = b + 4 + 10;
    quint64 packed = 0;
    for (int i = 0; i < 8; ++i)
        packed = packed << 8 | info[i];
    FlacStreamInfo result;
    result.sampleRate = int(packed >> 44);
    result.channels = int((packed >> 41) & 0x7) + 1;
    result.bitsPerSample = int((packed >> 36) & 0x1f) + 1;
    result.totalSamples = packed & 0xfffffffffULL;
    const QByteArray md5(reinterpret_cast<const char *>(info + 8), 16);
    if (md5.count('\0') != md5.size())
        result.md5 = md5;
    if (result.sampleRate == 0)
        return std::nullopt;
    return result;
}

} // namespace

std::optional<FlacStreamInfo> flacStreamInfo(QByteArrayView fileStart) {
    return streamInfo(fileStart.sliced(std::min(id3TagSize(fileStart), fileStart.size())));
}

std::optional<FlacStreamInfo> flacStreamInfoOf(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(id3TagSize(file.read(Id3HeaderSize))))
        return std::nullopt;
    return streamInfo(file.read(8 + StreamInfoSize));
}
