#include "WavPackAudio.h"

#include "WavPackBlocks.h"

#include <QFile>

namespace {

using namespace WavPackBlocks;

// The library gives up after this many blocks without samples.
constexpr int MaxBlocksWithoutSamples = 17;
constexpr qsizetype StartReadSize = MaxSkipped + 256 * 1024;
// wavpack writes the MD5 into a block of its own after the audio; the last blocks are read.
constexpr qsizetype EndReadSize = 256 * 1024;
constexpr qsizetype Id3v1Size = 128;
constexpr qsizetype ApeFooterSize = 32;
constexpr quint32 ApeHasHeader = 0x80000000;

// How many bytes the tags behind the blocks take at the end of a file of size bytes, from its
// last bytes: an ID3v1 tag, and before it an APEv2 tag with its footer (and header, if any).
qsizetype trailingTagsSize(QFile &file) {
    qsizetype tags = 0;
    if (file.size() >= Id3v1Size && file.seek(file.size() - Id3v1Size) &&
        file.read(3) == QByteArrayView("TAG"))
        tags = Id3v1Size;
    if (file.size() < tags + ApeFooterSize || !file.seek(file.size() - tags - ApeFooterSize))
        return tags;
    const QByteArray footer = file.read(ApeFooterSize);
    if (footer.size() < ApeFooterSize || !footer.startsWith("APETAGEX"))
        return tags;
    const auto *b = reinterpret_cast<const uchar *>(footer.constData());
    const qsizetype size = littleEndian32(b + 12); // items and footer
    const bool hasHeader = littleEndian32(b + 20) & ApeHasHeader;
    return tags + size + (hasHeader ? ApeFooterSize : 0);
}

} // namespace

std::optional<WavPackAudio> wavPackAudio(QByteArrayView fileStart) {
    qsizetype offset = nextBlock(fileStart, 0);
    for (int block = 0; offset >= 0 && block < MaxBlocksWithoutSamples; ++block) {
        const Header h = header(fileStart, offset);
        if (h.blockSamples == 0) {
            offset = nextBlock(fileStart, offset + h.blockSize);
            continue;
        }
        WavPackAudio audio;
        audio.floatingPoint = h.flags & FloatData;
        audio.dsd = h.flags & DsdFlag;
        audio.channels = (h.flags & MonoFlag) && !(h.flags & FalseStereo) ? 1 : 2;
        audio.totalSamples = h.totalSamples;
        static constexpr int StandardRates[] = {6000,  8000,  9600,  11025, 12000,
                                                16000, 22050, 24000, 32000, 44100,
                                                48000, 64000, 88200, 96000, 192000};
        const int rateIndex = int((h.flags & SampleRateMask) >> SampleRateShift);
        if (rateIndex != CustomSampleRate)
            audio.sampleRate = StandardRates[rateIndex];
        // More than two channels, or two in an order of their own, are counted in this entry: in
        // its first byte, or where it has 6 or 7 bytes (many streams), in 12 bits less one.
        forEachMetadata(fileStart, offset, [&audio](int id, QByteArrayView entry) {
            const auto *bytes = reinterpret_cast<const uchar *>(entry.data());
            if (id == IdSampleRate && entry.size() >= 3 && audio.sampleRate == 0)
                audio.sampleRate = bytes[0] | bytes[1] << 8 | bytes[2] << 16;
            if (id != IdChannelInfo || entry.isEmpty() || entry.size() > 7)
                return;
            const auto *b = reinterpret_cast<const uchar *>(entry.data());
            const int channels = entry.size() >= 6 ? (b[0] | (b[2] & 0xf) << 8) + 1 : b[0];
            if (channels > 0)
                audio.channels = channels;
        });
        return audio;
    }
    return std::nullopt;
}

std::optional<WavPackAudio> wavPackAudioOf(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return wavPackAudio(file.read(StartReadSize));
}

QByteArray storedMd5(QByteArrayView fileEnd) {
    QByteArray standard;
    QByteArray alternate;
    for (qsizetype offset = nextBlock(fileEnd, 0); offset >= 0;
         offset = nextBlock(fileEnd, offset + header(fileEnd, offset).blockSize)) {
        forEachMetadata(fileEnd, offset, [&](int id, QByteArrayView entry) {
            if (entry.size() != 16)
                return;
            if (id == IdMd5Checksum)
                standard = entry.toByteArray();
            else if (id == IdAltMd5Checksum)
                alternate = entry.toByteArray();
        });
    }
    return alternate.isEmpty() ? standard : alternate;
}

QByteArray storedMd5Of(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const qsizetype end = file.size() - trailingTagsSize(file);
    const qsizetype start = std::max<qsizetype>(0, end - EndReadSize);
    if (end <= 0 || !file.seek(start))
        return {};
    return storedMd5(file.read(end - start));
}
