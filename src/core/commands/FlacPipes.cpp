#include "FlacPipes.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace {

// A WAV file's sizes are 32-bit: its data and header must stay under 4 GiB.
constexpr quint64 WavLimit = 0xffffffffULL - 1024;

// The order FLAC gives the channels of a stream of each count (its format's channel
// assignment), in wavpack's names; wavpack assumes another order for raw samples of 3 or more.
QString channelOrder(int channels) {
    switch (channels) {
    case 3:
        return QStringLiteral("FL,FR,FC");
    case 4:
        return QStringLiteral("FL,FR,BL,BR");
    case 5:
        return QStringLiteral("FL,FR,FC,BL,BR");
    case 6:
        return QStringLiteral("FL,FR,FC,LFE,BL,BR");
    case 7:
        return QStringLiteral("FL,FR,FC,LFE,BC,SL,SR");
    case 8:
        return QStringLiteral("FL,FR,FC,LFE,BL,BR,SL,SR");
    default:
        return {};
    }
}

// Whether text comes back unchanged through the system's code page, in which flac writes the
// file names in its messages (see Platform::toolOutputDecoder).
bool systemCodePageHolds(const QString &text) {
    QStringEncoder encoder(QStringEncoder::System);
    const QByteArray bytes = encoder.encode(text);
    QStringDecoder decoder(QStringDecoder::System);
    const QString decoded = decoder.decode(bytes);
    return !encoder.hasError() && !decoder.hasError() && decoded == text;
}

} // namespace

QString standardStream() {
    return QStringLiteral("-");
}

FlacDecoding flacDecoding(const QString &flac, const QString &input,
                          const std::optional<FlacStreamInfo> &info) {
    // -s: no statistics, which flac writes to a terminal only anyway; its errors still come.
    FlacDecoding decoding;
    decoding.decoder = {flac, {QStringLiteral("-d"), QStringLiteral("-c"), QStringLiteral("-s")}};
    // -m: wavpack keeps the MD5 of the audio it read, which must equal the FLAC's.
    decoding.streamWords << QStringLiteral("-m");
    if (info && info->bitsPerSample == 8) {
        // As raw signed samples, since a WAV holds 8-bit samples unsigned and wavpack would hash
        // them so; such a stream has no header that could say its length, so no percentage.
        decoding.decoder.arguments << QStringLiteral("--force-raw-format")
                                   << QStringLiteral("--endian=little")
                                   << QStringLiteral("--sign=signed");
        decoding.streamWords
            << QStringLiteral("--raw-pcm=%1,8s,%2").arg(info->sampleRate).arg(info->channels);
        const QString order = channelOrder(info->channels);
        if (!order.isEmpty())
            decoding.streamWords << QStringLiteral("--channel-order=") + order;
        decoding.signature = info->md5;
    } else if (info) {
        const quint64 bytes =
            info->totalSamples * quint64(info->channels) * quint64((info->bitsPerSample + 7) / 8);
        // A WAV header's length can be trusted only where flac knew it; otherwise wavpack reads
        // to the end of the stream (-i), and RF64 holds any length.
        if (info->totalSamples == 0 || bytes > WavLimit)
            decoding.decoder.arguments << QStringLiteral("--force-rf64-format");
        if (info->totalSamples == 0)
            decoding.streamWords << QStringLiteral("-i");
        if (signaturesComparable(*info))
            decoding.signature = info->md5;
    }
    if (systemCodePageHolds(input)) {
        // A name may start with a dash.
        decoding.decoder.arguments << QStringLiteral("--") << input;
    } else {
        // flac would name the file in its messages, in a code page that cannot hold the name
        // (Windows' ANSI code page: md5違い.flac under an English locale): it reads the file as
        // its standard input instead, and its messages name no file.
        decoding.decoder.arguments << standardStream();
        decoding.decoder.inputFile = input;
    }
    return decoding;
}

QStringList wavStreamWords() {
    return {QStringLiteral("--wav"), QStringLiteral("-m")};
}

QStringList toStandardOutputWords() {
    return {QStringLiteral("-o"), standardStream()};
}

QByteArray unpackedMd5(QStringView line) {
    static const QLatin1String label("unpacked md5:");
    if (!line.startsWith(label))
        return {};
    const QByteArray hex = line.sliced(label.size()).trimmed().toLatin1();
    const QByteArray md5 = QByteArray::fromHex(hex);
    return hex.size() == 32 && md5.toHex() == hex.toLower() ? md5 : QByteArray();
}

Command flacEncoder(const QString &flac, const QString &output, bool replace) {
    // -8: a library copy is written once and played many times; the strongest preset costs
    // encoding time only, and decodes as fast as any other.
    Command encoder{flac, {QStringLiteral("-s"), QStringLiteral("-8")}};
    if (replace)
        encoder.arguments << QStringLiteral("-f");
    encoder.arguments << QStringLiteral("-o") << output << standardStream();
    return encoder;
}

bool signaturesComparable(const FlacStreamInfo &info) {
    return info.bitsPerSample % 8 == 0 && info.bitsPerSample > 8;
}
