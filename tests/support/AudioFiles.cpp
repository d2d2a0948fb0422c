/*
 * Makes short test audio files from generated tones, through the sox program or, for DSF and
 * DSDIFF, byte by byte here. writeAudioFile() chooses by extension; the two DSD writers share
 * dsdStreams() for samples and appendNumber() for numbers, but order bits, bytes and channels
 * differently. A table-driven test defines its rows with addAudioFormatRows(), then calls
 * writeAudioFormatRow() for the current row, which also patches the file with
 * addCafChannelLayout() if the row has a layout tag.
 */
#include "AudioFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <cmath>

namespace TestSupport {

namespace {

enum class ByteOrder { Little, Big };

// Shifts bytes out instead of copying memory, so the machine's own byte order does not matter:
// 0x0102 in two bytes gives 02 01 as Little and 01 02 as Big. bytes must not exceed 8, the width
// of value.
void appendNumber(QByteArray &out, quint64 value, int bytes, ByteOrder order) {
    for (int i = 0; i < bytes; ++i) {
        const int shift = 8 * (order == ByteOrder::Little ? i : bytes - 1 - i);
        out.append(char((value >> shift) & 0xff));
    }
}

// 64 times 44100, which makes 352800 bytes per second and channel.
constexpr int DsdRate = 2822400;
constexpr int DsfBlockSize = 4096;

// One byte per eight samples of each channel, the first sample in the highest bit; a
// first-order delta-sigma modulation of a tone that differs per channel.
QList<QByteArray> dsdStreams(double seconds, int channels) {
    // Setting the lowest bit makes the count odd: one second gives 352800, which becomes 352801.
    const qsizetype bytes = qsizetype(seconds * DsdRate / 8) | 1;
    QList<QByteArray> streams;
    for (int channel = 0; channel < channels; ++channel) {
        QByteArray stream(bytes, '\0');
        double integral = 0;
        double output = 1;
        for (qsizetype sample = 0; sample < bytes * 8; ++sample) {
            // Sums the error between the tone and the previous output; the sign of the sum picks
            // the next bit, so the density of ones follows the tone. At half amplitude the tone
            // stays within the -1 to 1 that the output can reach, which keeps the sum bounded.
            integral +=
                0.5 * std::sin(2 * M_PI * (1000.0 + 250 * channel) * double(sample) / DsdRate) -
                output;
            output = integral >= 0 ? 1 : -1;
            if (output > 0)
                stream[sample / 8] = char(stream[sample / 8] | (0x80 >> (sample % 8)));
        }
        streams.append(stream);
    }
    return streams;
}

// Turns the bit order of dsdStreams() into that of DSF: bit 0 trades places with bit 7 and so on,
// so 0x06 becomes 0x60.
quint8 reversedBits(quint8 byte) {
    quint8 reversed = 0;
    for (int bit = 0; bit < 8; ++bit)
        reversed = quint8(reversed | (((byte >> bit) & 1) << (7 - bit)));
    return reversed;
}

// Sony's DSF: little-endian chunks, each channel's bytes in blocks of 4096 (the last one filled
// with silence), the first sample in the lowest bit.
QByteArray dsfFile(double seconds, int channels) {
    const QList<QByteArray> streams = dsdStreams(seconds, channels);
    // The streams are equally long, so the first speaks for the rest; channels must be at least 1
    // for it to exist.
    const qsizetype bytes = streams.first().size();
    // Rounds up: 352801 bytes need 87 blocks, the last holding 545 of them.
    const qsizetype blocks = (bytes + DsfBlockSize - 1) / DsfBlockSize;
    QByteArray data;
    for (qsizetype block = 0; block < blocks; ++block)
        for (const QByteArray &stream : streams)
            for (qsizetype i = block * DsfBlockSize; i < (block + 1) * DsfBlockSize; ++i)
                data.append(char(i < bytes ? reversedBits(quint8(stream[i])) : 0));

    const auto le = [](QByteArray &out, quint64 value, int size) {
        appendNumber(out, value, size, ByteOrder::Little);
    };
    QByteArray format("fmt ");
    // DSF sizes count the chunk's own id and size field: 12 bytes of header and 40 of fields make
    // 52. The data chunk adds 12 below for the same reason.
    le(format, 52, 8);
    le(format, 1, 4);                     // format version
    le(format, 0, 4);                     // DSD raw
    le(format, channels == 1 ? 1 : 2, 4); // channel type: mono or stereo
    le(format, quint64(channels), 4);
    le(format, DsdRate, 4);
    le(format, 1, 4);                  // bits per sample: LSB first
    // Leaves out the filler of the last block, so that a reader can tell where the sound ends:
    // 352801 * 8 = 2822408.
    le(format, quint64(bytes) * 8, 8); // samples per channel
    le(format, DsfBlockSize, 4);
    le(format, 0, 4);
    QByteArray dataChunk("data");
    le(dataChunk, quint64(12 + data.size()), 8);
    QByteArray file("DSD ");
    le(file, 28, 8);
    le(file, quint64(28 + format.size() + dataChunk.size() + data.size()), 8);
    le(file, 0, 8); // no metadata chunk
    return file + format + dataChunk + data;
}

// Philips' DSDIFF: big-endian chunks, the channels' bytes interleaved, chunks of odd size padded.
QByteArray dffFile(double seconds, int channels) {
    const QList<QByteArray> streams = dsdStreams(seconds, channels);
    QByteArray data;
    for (qsizetype i = 0; i < streams.first().size(); ++i)
        for (const QByteArray &stream : streams)
            data.append(stream[i]);

    // Unlike in DSF, the size covers the body alone, neither the 12 header bytes nor the pad byte.
    // A chunk that holds others does count their pad bytes, as they are part of its body.
    const auto chunk = [](const char *id, const QByteArray &body) {
        QByteArray out(id);
        appendNumber(out, quint64(body.size()), 8, ByteOrder::Big);
        out.append(body);
        if (body.size() % 2)
            out.append('\0');
        return out;
    };
    const auto be = [](quint64 value, int size) {
        QByteArray out;
        appendNumber(out, value, size, ByteOrder::Big);
        return out;
    };
    QByteArray channelIds = be(quint64(channels), 2);
    for (int channel = 0; channel < channels; ++channel)
        channelIds.append(channels == 1 ? "C   " : channel == 0 ? "SLFT" : "SRGT");
    // The compression name has its length in front, 0x0e for 14 characters. That body is 4 + 1 +
    // 14 = 19 bytes, so chunk() pads it in stereo files too.
    const QByteArray properties = "SND " + chunk("FS  ", be(DsdRate, 4)) +
                                  chunk("CHNL", channelIds) +
                                  chunk("CMPR", "DSD "
                                                "\x0e"
                                                "not compressed");
    return chunk("FRM8", "DSD " + chunk("FVER", be(0x01050000, 4)) + chunk("PROP", properties) +
                             chunk("DSD ", data));
}

// Reports failure to the caller, a short write included, unlike the function of the same name in
// TestSupport.cpp, which ends the program.
bool writeFile(const QString &path, const QByteArray &contents) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size())
        return true;
    qWarning("cannot write %s", qPrintable(path));
    return false;
}

bool runSox(const QString &path, const QString &type, double seconds, int channels,
            int bitsPerSample) {
    const QString sox = QStandardPaths::findExecutable(QStringLiteral("sox"));
    if (sox.isEmpty()) {
        qWarning("sox is not installed (scripts/setup installs it)");
        return false;
    }
    // The rate given for the silent input too, so that no resampling changes the length.
    QStringList arguments = {QStringLiteral("-r"),
                             QStringLiteral("44100"),
                             QStringLiteral("-n"),
                             QStringLiteral("-c"),
                             QString::number(channels),
                             QStringLiteral("-b"),
                             QString::number(bitsPerSample),
                             QStringLiteral("-t"),
                             type,
                             path,
                             QStringLiteral("synth"),
                             QString::number(qRound(seconds * 44100)) + QLatin1Char('s')};
    for (int channel = 0; channel < channels; ++channel)
        arguments << QStringLiteral("sine") << QString::number(330 + 97 * channel);
    arguments << QStringLiteral("vol") << QStringLiteral("0.5");
    QProcess process;
    process.start(sox, arguments);
    // A sox that cannot start, crashes, returns an error code or runs over 60 seconds counts as
    // failure; in the last case the QProcess destructor kills it.
    if (process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit &&
        process.exitCode() == 0)
        return true;
    qWarning("sox cannot write %s: %s", qPrintable(path),
             qPrintable(process.errorString() + QLatin1Char(' ') +
                        QString::fromLocal8Bit(process.readAllStandardError())));
    return false;
}

} // namespace

void putLe(QByteArray &out, quint32 value, int bytes) {
    appendNumber(out, value, bytes, ByteOrder::Little);
}

bool writeAudioFile(const QString &path, double seconds, int channels, int bitsPerSample) {
    const QString extension = QFileInfo(path).suffix().toLower();
    if (extension == QLatin1String("dsf"))
        return writeFile(path, dsfFile(seconds, channels));
    if (extension == QLatin1String("dff"))
        return writeFile(path, dffFile(seconds, channels));
    // sox knows some formats by their extension in lower case only.
    return runSox(path, extension, seconds, channels, bitsPerSample);
}

bool addCafChannelLayout(const QString &path, quint32 layoutTag) {
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite)) {
        qWarning("cannot open %s", qPrintable(path));
        return false;
    }
    QByteArray contents = file.readAll();
    // The file header (8 bytes), then the description chunk: its header (12) and body (32).
    const qsizetype afterDescription = 8 + 12 + 32;
    // The insert position rests on this chunk coming first; a file too short to hold the id fails
    // the comparison too.
    if (contents.mid(8, 4) != "desc") {
        qWarning("%s does not start with a CAF description chunk", qPrintable(path));
        return false;
    }
    QByteArray layout("chan");
    appendNumber(layout, 12, 8, ByteOrder::Big);
    appendNumber(layout, layoutTag, 4, ByteOrder::Big);
    appendNumber(layout, 0, 4, ByteOrder::Big); // channel bitmap
    appendNumber(layout, 0, 4, ByteOrder::Big); // channel descriptions
    contents.insert(afterDescription, layout);
    // readAll() left the position at the end. The new contents are 24 bytes longer than the old,
    // so writing from the start covers the whole file without truncating it.
    return file.seek(0) && file.write(contents) == contents.size();
}

void addAudioFormatRows() {
    // Names and types must match the QFETCH lines in writeAudioFormatRow(), and rows must supply
    // these types in this order, hence 0u for the quint32 tag.
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("bitsPerSample");
    QTest::addColumn<double>("seconds");
    QTest::addColumn<quint32>("cafLayout");

    const double oneFrame = 1.0 / 44100;
    QTest::newRow("WAV") << "song.wav" << 2 << 16 << 1.0 << 0u;
    QTest::newRow("AIFF .aif") << "song.aif" << 2 << 16 << 1.0 << 0u;
    // Half a second and one frame make 22051 frames of one byte each, an odd size. runSox() gives
    // the length in samples, which keeps the extra frame exact.
    QTest::newRow("AIFF 8-bit mono, odd data size") << "odd.AIF" << 1 << 8 << 0.5 + oneFrame << 0u;
    QTest::newRow("AIFF .aiff, 24-bit mono") << "song.aiff" << 1 << 24 << 1.0 << 0u;
    QTest::newRow("CAF") << "song.caf" << 2 << 16 << 1.0 << 0u;
    // Centre first: WavPack keeps its channels in another order and notes how to restore it.
    QTest::newRow("CAF 5.1, centre first")
        << "surround.caf" << 6 << 16 << 0.5 << ((124u << 16) | 6);
    // sox writes no pad bytes in Wave64, whose chunks end on multiples of 8 bytes.
    QTest::newRow("Wave64") << "song.W64" << 2 << 16 << 1.0 << 0u;
    QTest::newRow("DSF stereo") << "song.dsf" << 2 << 1 << 2.0 << 0u;
    QTest::newRow("DSF mono") << "mono.DSF" << 1 << 1 << 1.0 << 0u;
    QTest::newRow("DSDIFF stereo") << "song.dff" << 2 << 1 << 2.0 << 0u;
    QTest::newRow("DSDIFF mono, odd data size") << "mono.DFF" << 1 << 1 << 1.0 << 0u;
}

QString writeAudioFormatRow(const QString &folder) {
    // QFETCH reads the current data row, so this works only in a test whose data function has
    // called addAudioFormatRows().
    QFETCH(QString, name);
    QFETCH(int, channels);
    QFETCH(int, bitsPerSample);
    QFETCH(double, seconds);
    QFETCH(quint32, cafLayout);
    const QString path = folder + QLatin1Char('/') + name;
    if (!writeAudioFile(path, seconds, channels, bitsPerSample) ||
        (cafLayout != 0 && !addCafChannelLayout(path, cafLayout)))
        return {};
    return path;
}

} // namespace TestSupport
