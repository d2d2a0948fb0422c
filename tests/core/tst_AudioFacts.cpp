// What Sorvane reads of FLAC and WavPack files itself, from files the real tools wrote.

#include "AudioFiles.h"
#include "FlacStreamInfo.h"
#include "TestSupport.h"
#include "WavPackAudio.h"

#include <QFile>
#include <QProcess>
#include <QTest>

using TestSupport::runsCleanly;

namespace {

// Standard output comes first and standard error after it, so a caller need not know where a tool
// prints its report. The exit code is not looked at; a failed tool simply gives other text, or
// none.
QString toolOutput(const QString &program, const QStringList &arguments) {
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError());
}

// The MD5 wvunpack reports as stored in the file, empty for none.
QByteArray reportedMd5(const QString &wavPackFile) {
    const QString info =
        toolOutput(QStringLiteral("wvunpack"), {QStringLiteral("-s"), wavPackFile});
    // "original md5:" is 13 characters long, hence the offset below. After trimming, the next 32
    // hex digits make the 16 bytes of the sum.
    const qsizetype at = info.indexOf(QLatin1String("original md5:"));
    return at < 0 ? QByteArray()
                  : QByteArray::fromHex(info.mid(at + 13).trimmed().left(32).toLatin1());
}

bool sox(const QStringList &arguments) {
    return runsCleanly(QStringLiteral("sox"), arguments);
}

} // namespace

class TestAudioFacts : public QObject {
    Q_OBJECT
private slots:
    void init();
    void flacStreamInfo_data();
    void flacStreamInfo();
    void wavPackFacts_data();
    void wavPackFacts();

private:
    TestSupport::InputFolder m_folder;
};

void TestAudioFacts::init() {
    QVERIFY(m_folder.renew());
}

// The prefix only has to be non-empty to ask for a tag; its text is never written to the file.
void TestAudioFacts::flacStreamInfo_data() {
    QTest::addColumn<QString>("prefix"); // bytes put before the stream: an ID3v2 tag
    QTest::addColumn<bool>("zeroMd5");
    QTest::addColumn<bool>("flac"); // false: a WAV under the name

    QTest::newRow("plain") << QString() << false << true;
    QTest::newRow("behind an ID3v2 tag of 100 kB") << "id3" << false << true;
    QTest::newRow("without MD5") << QString() << true << true;
    QTest::newRow("no FLAC") << QString() << false << false;
}

void TestAudioFacts::flacStreamInfo() {
    QFETCH(QString, prefix);
    QFETCH(bool, zeroMd5);
    QFETCH(bool, flac);
    const QString wav = m_folder.filePath(QStringLiteral("a.wav"));
    const QString path = m_folder.filePath(QStringLiteral("a.flac"));
    QVERIFY(sox({QStringLiteral("-n"), QStringLiteral("-r"), QStringLiteral("96000"),
                 QStringLiteral("-b"), QStringLiteral("24"), QStringLiteral("-c"),
                 QStringLiteral("2"), wav, QStringLiteral("synth"), QStringLiteral("0.7"),
                 QStringLiteral("sine"), QStringLiteral("500")}));
    // A WAV renamed to .flac must give no result, so the content has to decide and not the suffix.
    if (!flac) {
        QVERIFY(QFile::rename(wav, path));
        QVERIFY(!flacStreamInfoOf(path));
        return;
    }
    QVERIFY(runsCleanly(QStringLiteral("flac"),
                        {QStringLiteral("-s"), wav, QStringLiteral("-o"), path}));
    // Asked of metaflac before the bytes are altered, to have a value that does not come from the
    // reader being tested.
    const QString md5 =
        toolOutput(QStringLiteral("metaflac"), {QStringLiteral("--show-md5sum"), path}).trimmed();
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    // The MD5 starts at byte 26: 4 bytes of "fLaC", 4 of block header and 18 of STREAMINFO fields
    // before it. Sixteen bytes replace sixteen, so everything behind them keeps its place.
    if (zeroMd5)
        bytes.replace(4 + 4 + 18, 16, QByteArray(16, '\0'));
    if (!prefix.isEmpty()) {
        // A tag of 100000 bytes: its size in four bytes of seven bits.
        const int body = 100000;
        // The length is given because the tag's header contains zero bytes, at which a plain C
        // string would end.
        QByteArray tag("ID3\x04\x00\x00", 6);
        // Seven bits a byte, highest first: 100000 becomes 0, 6, 13, 32, as 6 * 16384 + 13 * 128 +
        // 32 = 100000. With the 10 bytes of header the FLAC stream then starts at byte 100010.
        for (const int shift : {21, 14, 7, 0})
            tag += char((body >> shift) & 0x7f);
        bytes = tag + QByteArray(body, '\0') + bytes;
    }
    // readAll() left the position at the end, so it goes back first. The new content is never
    // shorter than the old, so no stale bytes remain behind it.
    QVERIFY(file.seek(0) && file.write(bytes) == bytes.size());
    // Closing flushes the bytes, which flacStreamInfoOf() then reads through a file of its own.
    file.close();

    const std::optional<FlacStreamInfo> info = flacStreamInfoOf(path);
    QVERIFY(info);
    QCOMPARE(info->sampleRate, 96000);
    QCOMPARE(info->channels, 2);
    QCOMPARE(info->bitsPerSample, 24);
    // Samples are counted per channel: 0.7 seconds at 96000 Hz are 67200, not twice that for
    // stereo.
    QCOMPARE(info->totalSamples, quint64(0.7 * 96000));
    QCOMPARE(QString::fromLatin1(info->md5.toHex()), zeroMd5 ? QString() : md5);
}

void TestAudioFacts::wavPackFacts_data() {
    QTest::addColumn<QStringList>("soxFormat"); // how sox writes the source; empty for DSD
    QTest::addColumn<QStringList>("wavpackOptions");
    QTest::addColumn<int>("channels");
    QTest::addColumn<bool>("floatingPoint");
    QTest::addColumn<bool>("dsd");

    // wavpack stores an MD5 only when given -m. The test takes empty options to mean no MD5, so a
    // new row with other options needs -m among them.
    const QStringList md5 = {QStringLiteral("-m")};
    QTest::newRow("mono") << QStringList{"-c", "1", "-b", "16"} << md5 << 1 << false << false;
    QTest::newRow("stereo, tagged")
        << QStringList{"-c", "2", "-b", "16"}
        << QStringList{"-m", "-w", "Artist=Someone", "-w", "Title=Something"} << 2 << false
        << false;
    // WavPack splits more than two channels over several mono or stereo blocks, so the count
    // cannot be had from one block's mono flag.
    QTest::newRow("6 channels") << QStringList{"-c", "6", "-b", "24"} << md5 << 6 << false << false;
    QTest::newRow("10 channels") << QStringList{"-c", "10", "-b", "16"} << md5 << 10 << false
                                 << false;
    QTest::newRow("floating point")
        << QStringList{"-c", "2", "-b", "32", "-e", "floating-point"} << md5 << 2 << true << false;
    QTest::newRow("without MD5") << QStringList{"-c", "2", "-b", "16"} << QStringList() << 2
                                 << false << false;
    QTest::newRow("DSD") << QStringList() << md5 << 2 << false << true;
    // Kept in a metadata entry of its own rather than the header's table of rates.
    QTest::newRow("a rate of its own") << QStringList{"-c", "2", "-b", "16", "-r", "37800"} << md5
                                       << 2 << false << false;
}

// Makes a half-second source, packs it with the row's options and compares what is read from the
// .wv with the row. A source from sox gets 44100 Hz unless the row brings its own -r.
void TestAudioFacts::wavPackFacts() {
    QFETCH(QStringList, soxFormat);
    QFETCH(QStringList, wavpackOptions);
    QFETCH(int, channels);
    QFETCH(bool, floatingPoint);
    QFETCH(bool, dsd);
    const QString source =
        m_folder.filePath(dsd ? QStringLiteral("a.dsf") : QStringLiteral("a.wav"));
    const QString packed = m_folder.filePath(QStringLiteral("a.wv"));
    if (dsd)
        QVERIFY(TestSupport::writeAudioFile(source, 0.5, channels));
    else
        QVERIFY(
            sox(QStringList{QStringLiteral("-n")} +
                (soxFormat.contains(QStringLiteral("-r"))
                     ? QStringList()
                     : QStringList{QStringLiteral("-r"), QStringLiteral("44100")}) +
                soxFormat +
                QStringList{source, QStringLiteral("synth"), QStringLiteral("0.5"),
                            QStringLiteral("sine"), QStringLiteral("500")}));
    QVERIFY(runsCleanly(QStringLiteral("wavpack"),
                        QStringList{QStringLiteral("-q")} + wavpackOptions +
                            QStringList{source, QStringLiteral("-o"), packed}));

    const std::optional<WavPackAudio> audio = wavPackAudioOf(packed);
    QVERIFY(audio);
    QCOMPARE(audio->channels, channels);
    QCOMPARE(audio->floatingPoint, floatingPoint);
    QCOMPARE(audio->dsd, dsd);
    if (!dsd) {
        // The 37800 repeats the rate in the last data row, so the two must be changed together.
        // Half a second gives 18900 samples there and 22050 at 44100 Hz.
        const int rate = soxFormat.contains(QStringLiteral("-r")) ? 37800 : 44100;
        QCOMPARE(audio->sampleRate, rate);
        QCOMPARE(audio->totalSamples, std::optional<quint64>(rate / 2));
    }
    const QByteArray stored = storedMd5Of(packed);
    // The check against wvunpack would also pass if both sums were empty; the one after it rules
    // that out for the rows that asked for an MD5.
    QCOMPARE(stored.toHex(), reportedMd5(packed).toHex());
    QCOMPARE(stored.isEmpty(), wavpackOptions.isEmpty());
}

QTEST_GUILESS_MAIN(TestAudioFacts)
#include "tst_AudioFacts.moc"
