// The name wvunpack gives a restored file: the extension stored in the WavPack file, read from
// blocks made here, and the names the real tools give.
#include "AudioFiles.h"
#include "Modes.h"
#include "RestoredExtension.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTest>

using TestSupport::putLe;

namespace {

// A WavPack block of version 0x410 holding the given metadata entries and claiming samples.
QByteArray block(const QByteArray &metadata, quint32 samples = 1000, int version = 0x410) {
    QByteArray out("wvpk");
    // The size field leaves out the block's first 8 bytes, so of the 32-byte header 24 are
    // counted. With the 46 bytes that other() returns it is 24 + 46 = 70.
    putLe(out, quint32(24 + metadata.size()), 4);
    putLe(out, quint32(version), 2);
    out.append(2, '\0');      // block_index_u8, total_samples_u8
    putLe(out, 44100, 4);     // total_samples
    putLe(out, 0, 4);         // block_index
    putLe(out, samples, 4);   // block_samples
    putLe(out, 0x1000000, 4); // flags
    putLe(out, 0, 4);         // crc
    return out + metadata;
}

// A metadata entry with id and data, padded to an even size as WavPack writes it.
QByteArray entry(int id, const QByteArray &data) {
    QByteArray out;
    // Sizes are stored in 16-bit words, so odd data gets one zero byte and the 0x40 flag says that
    // the last byte does not count. "dsf" becomes 0x68, 0x02, 'd', 's', 'f', 0.
    const int padded = int(data.size() + (data.size() & 1));
    if (data.size() & 1)
        id |= 0x40;
    // One size byte reaches 255 words, which is 510 bytes. Longer data sets 0x80 in the id and
    // takes three size bytes.
    if (padded > 510) {
        out.append(char(id | 0x80));
        putLe(out, quint32(padded >> 1), 3);
    } else {
        out.append(char(id));
        out.append(char(padded >> 1));
    }
    return out + data + QByteArray(padded - data.size(), '\0');
}

QByteArray alt(const QByteArray &extension) {
    return entry(0x28, extension);
}

// Some other entry: a RIFF header's place.
QByteArray other() {
    return entry(0x21, QByteArray(44, 'r'));
}

// Empty when the program is not on the PATH, which is how the sox rows find out that they must be
// skipped.
QString tool(const char *name) {
    return QStandardPaths::findExecutable(QString::fromLatin1(name));
}

} // namespace

// Checks the extension from two sides: against files that wavpack and wvunpack really write, and
// against handmade bytes for the cases those tools would not produce. Qt Test pairs each test with
// the _data function of the same name and runs it once per row.
class TestRestoredExtension : public QObject {
    Q_OBJECT
private slots:
    void restoredNameOfRealFiles_data();
    void restoredNameOfRealFiles();
    void restoredExtensionRules_data();
    void restoredExtensionRules();
};

void TestRestoredExtension::restoredNameOfRealFiles_data() {
    QTest::addColumn<QString>("source");  // the file compressed
    QTest::addColumn<QString>("soxType"); // made from a WAV file by sox; empty: a WAV file
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("expected"); // the restored file's name

    QTest::newRow("WAV") << "a.wav"
                         << "" << QStringList() << "a.wav";
    QTest::newRow("WAV, upper case") << "B.WAV"
                                     << "" << QStringList() << "B.WAV";
    QTest::newRow("WAV, mixed case") << "c.WaV"
                                     << "" << QStringList() << "c.WaV";
    QTest::newRow("WAV, hybrid with correction file")
        << "d.wav"
        << "" << QStringList{"-b256", "-c"} << "d.wav";
    // The source is e.raw but e.wav is expected: with no extension stored, the restored name falls
    // back to wav.
    QTest::newRow("raw PCM: no stored extension") << "e.raw"
                                                  << "" << QStringList{"--raw-pcm"} << "e.wav";
    QTest::newRow("AIFF .aiff") << "f.aiff"
                                << "aiff" << QStringList() << "f.aiff";
    QTest::newRow("AIFF .aif") << "g.aif"
                               << "aiff" << QStringList() << "g.aif";
    QTest::newRow("CAF") << "h.caf"
                         << "caf" << QStringList() << "h.caf";
    QTest::newRow("Wave64") << "i.w64"
                            << "w64" << QStringList() << "i.w64";
    QTest::newRow("dots in the name") << "j.k.wav"
                                      << "" << QStringList() << "j.k.wav";
}

void TestRestoredExtension::restoredNameOfRealFiles() {
    QFETCH(QString, source);
    QFETCH(QString, soxType);
    QFETCH(QStringList, options);
    QFETCH(QString, expected);
    if (!soxType.isEmpty() && tool("sox").isEmpty())
        QSKIP("sox is not installed (scripts/setup installs it)");

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString wav = dir.filePath(QStringLiteral("made.wav"));
    TestSupport::writeWav(wav, 0.5);
    const QString sourcePath = dir.filePath(source);
    // A plain rename changes nothing but the name, so the WAV rows differ in the case and dots of
    // the name alone.
    if (soxType.isEmpty())
        QVERIFY(QFile::rename(wav, sourcePath));
    else
        QVERIFY(TestSupport::runsCleanly(tool("sox"),
                                         {wav, QStringLiteral("-t"), soxType, sourcePath}));
    // Cuts off the first 44 bytes, the length of a plain WAV header, so that bare samples remain.
    // The file is read whole before it is truncated, and the QFile closes at the end of this
    // block, before wavpack opens the path.
    if (options.contains(QStringLiteral("--raw-pcm"))) {
        QFile file(sourcePath);
        QVERIFY(file.open(QIODevice::ReadWrite));
        const QByteArray samples = file.readAll().mid(44);
        QVERIFY(file.resize(0));
        file.write(samples);
    }
    QVERIFY(TestSupport::runsCleanly(tool("wavpack"), QStringList{QStringLiteral("-q")} + options +
                                                          QStringList{sourcePath}));
    const QString compressed = modeOfTab(LosslessTab)->outputPath(sourcePath, QString());
    QVERIFY(QFile::exists(compressed));

    // What Sorvane predicts is what the real tool writes, beside the source and in a folder.
    const QString out = dir.filePath(QStringLiteral("out/"));
    QVERIFY(QDir().mkpath(out));
    const Mode *unpack = modeOfTab(UnpackTab);
    QCOMPARE(unpack->outputPath(compressed, out, restoredExtensionOf(compressed)), out + expected);
    QVERIFY(TestSupport::runsCleanly(
        tool("wvunpack"), {QStringLiteral("-q"), compressed, QStringLiteral("-o"), out}));
    // Compares the whole listing, so an additional file in the folder fails the row as well as a
    // wrong name.
    QCOMPARE(TestSupport::filesIn(out), QStringList{expected});
    // In most rows the restored file has the source's name. If the source stayed, it would be in
    // wvunpack's way and could satisfy the last check by itself.
    QFile::remove(sourcePath);
    QVERIFY(TestSupport::runsCleanly(tool("wvunpack"), {QStringLiteral("-q"), compressed}));
    QCOMPARE(unpack->outputPath(compressed, QString(), restoredExtensionOf(compressed)),
             dir.filePath(expected));
    QVERIFY(QFile::exists(dir.filePath(expected)));
}

void TestRestoredExtension::restoredExtensionRules_data() {
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("expected");

    QTest::newRow("nothing") << QByteArray() << "wav";
    QTest::newRow("no WavPack block") << QByteArray(4096, 'w') << "wav";
    QTest::newRow("a block without the entry") << block(other()) << "wav";
    QTest::newRow("even length") << block(alt("aiff") + other()) << "aiff";
    QTest::newRow("odd length") << block(other() + alt("dsf")) << "dsf";
    QTest::newRow("seven bytes") << block(alt("abcdefg")) << "abcdefg";
    QTest::newRow("eight bytes are ignored") << block(alt("abcdefgh")) << "wav";
    // The dot and the hyphen are dropped and the rest closes up: "a.b-3" gives "ab3".
    QTest::newRow("only letters and digits count") << block(alt("a.b-3")) << "ab3";
    QTest::newRow("nothing left of it") << block(alt("...")) << "wav";
    QTest::newRow("the last entry wins") << block(alt("caf") + alt("aif")) << "aif";
    // 0xa8 is 0x28 with the large flag 0x80, and 02 00 00 means two words, so four bytes follow.
    // The explicit length of 8 keeps the zero bytes in the array.
    QTest::newRow("written in the large form")
        << block(QByteArray("\xa8\x02\x00\x00w64\0", 8)) << "w64";
    // 0x68 is 0x28 with the odd flag, but zero words leave no byte to take off. Reading stops
    // there, so the valid "caf" entry behind it does not count.
    QTest::newRow("odd size with no length ends the block")
        << block(QByteArray("\x68\x00", 2) + alt("caf")) << "wav";
    // 0x10 announces 16 words, or 32 bytes, while the block holds three.
    QTest::newRow("an entry running past the block")
        << block(QByteArray("\x28\x10", 2) + "aif") << "wav";
    // The header and the first entry take 32 + 6 = 38 bytes, so 40 bytes keep that entry whole and
    // cut the next one after its id and size.
    QTest::newRow("a block cut short by the file") << block(alt("dff") + other()).left(40) << "dff";
    QTest::newRow("bytes before the first block")
        << QByteArray(3000, 'x') + block(alt("caf")) << "caf";
    QTest::newRow("more than a megabyte before it")
        << QByteArray(1024 * 1024 + 1, 'x') + block(alt("caf")) << "wav";
    QTest::newRow("a block of an unknown version is no block")
        << block(alt("caf"), 1000, 0x411) + block(alt("aif")) << "aif";
    // A block with zero samples does not end the search. Its extension stays in force when the
    // block with samples brings none, and gives way when that block has its own, as in the next
    // row.
    QTest::newRow("blocks without samples come first")
        << block(alt("dff"), 0) + block(other()) << "dff";
    QTest::newRow("the block with samples may change it")
        << block(alt("dff"), 0) + block(alt("dsf")) << "dsf";
    QTest::newRow("blocks after the first with samples are not read")
        << block(alt("caf")) + block(alt("aif")) << "caf";
}

void TestRestoredExtension::restoredExtensionRules() {
    QFETCH(QByteArray, data);
    QFETCH(QString, expected);
    QCOMPARE(restoredExtension(data), expected);
}

// Runs without a GUI, so no display is needed. The moc file is included because the Q_OBJECT class
// is defined in this source file.
QTEST_GUILESS_MAIN(TestRestoredExtension)
#include "tst_RestoredExtension.moc"
