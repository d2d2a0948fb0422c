// flac.exe as the folder carries it, run the two ways Sorvane runs it: encoding the WAV stream on
// its input into a named FLAC file (unpack), and decoding a named FLAC file onto its output
// (lossless and hybrid). The streams are pipes, which a tool that left them in text mode would
// corrupt, and the file names hold letters outside any code page. Its messages name a file in
// the ANSI code page, and read so.
#include "ChildProcess.h"
#include "CodecTools.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "CodePage.h"
#include "TestSupport.h"

namespace {

struct Run {
    bool cleanEnd = false;
    QByteArray output;
    QByteArray errors;
};

Run runFlac(const QStringList &arguments, const QByteArray &input = {}) {
    QProcess flac;
    flac.start(ToolPaths::locate(ProgramDir()).flac, arguments);
    if (!flac.waitForStarted())
        return {false, {}, flac.errorString().toUtf8()};
    flac.write(input);
    flac.closeWriteChannel();
    const bool finished = flac.waitForFinished(120000);
    return {finished && flac.exitStatus() == QProcess::NormalExit && flac.exitCode() == 0,
            flac.readAllStandardOutput(), flac.readAllStandardError()};
}

// Where FLAC keeps the MD5 of the samples: in its stream information, the first metadata block.
constexpr qsizetype Md5Offset = 4 + 4 + 18;

QByteArray storedMd5(const QByteArray &flac) {
    return flac.startsWith("fLaC") ? flac.mid(Md5Offset, 16) : QByteArray();
}

} // namespace

class TestWindowsFlacTool : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(inTheAskedCodePage()); }
    void besideTheProgram();
    void roundTripThroughPipes_data();
    void roundTripThroughPipes();
    void messagesReadInTheCodePage_data();
    void messagesReadInTheCodePage();
};

// Under the name the program looks for, not one found on PATH.
void TestWindowsFlacTool::besideTheProgram() {
    const QString flac = ToolPaths::locate(ProgramDir()).flac;
    QCOMPARE(flac, ProgramDir() + QStringLiteral("flac.exe"));
    QVERIFY(QFileInfo(flac).isFile());
}

void TestWindowsFlacTool::roundTripThroughPipes_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("sampleRate");
    QTest::newRow("stereo") << "take 1" << 2 << 44100;
    QTest::newRow("mono, a name outside the code page") << "曲 ó ü" << 1 << 48000;
}

void TestWindowsFlacTool::roundTripThroughPipes() {
    QFETCH(QString, name);
    QFETCH(int, channels);
    QFETCH(int, sampleRate);
    QTemporaryDir dir;
    const QString wav = dir.filePath(name + QStringLiteral(".wav"));
    const QString flac = dir.filePath(name + QStringLiteral(".flac"));
    TestSupport::writeWav(wav, 0.5, channels, sampleRate);
    const QByteArray samples = TestSupport::wavData(wav);

    const Run encoded = runFlac({QStringLiteral("-s"), QStringLiteral("-o"),
                                 QDir::toNativeSeparators(flac), QStringLiteral("-")},
                                TestSupport::fileContents(wav));
    QVERIFY2(encoded.cleanEnd, encoded.errors.constData());
    QCOMPARE(storedMd5(TestSupport::fileContents(flac)),
             QCryptographicHash::hash(samples, QCryptographicHash::Md5));

    const Run decoded = runFlac({QStringLiteral("-d"), QStringLiteral("-c"), QStringLiteral("-s"),
                                 QDir::toNativeSeparators(flac)});
    QVERIFY2(decoded.cleanEnd, decoded.errors.constData());
    const QString restored = dir.filePath(QStringLiteral("restored.wav"));
    TestSupport::writeFile(restored, decoded.output);
    QVERIFY(decoded.output.startsWith("RIFF"));
    QCOMPARE(TestSupport::wavData(restored), samples);
}

void TestWindowsFlacTool::messagesReadInTheCodePage_data() {
    QTest::addColumn<uint>("codePage");
    QTest::addColumn<QString>("name"); // one that code page holds
    QTest::newRow("Japanese") << 932u << QStringLiteral("md5違い");
    QTest::newRow("Western") << 1252u << QStringLiteral("md5 Café");
}

void TestWindowsFlacTool::messagesReadInTheCodePage() {
    QFETCH(uint, codePage);
    QFETCH(QString, name);
    if (GetACP() != codePage)
        QSKIP("A name of another code page");
    QTemporaryDir dir;
    const QString wav = dir.filePath(QStringLiteral("source.wav"));
    const QString flac = dir.filePath(name + QStringLiteral(".flac"));
    TestSupport::writeWav(wav, 0.5);
    const Run encoded = runFlac({QStringLiteral("-s"), QStringLiteral("-o"),
                                 QDir::toNativeSeparators(flac), QDir::toNativeSeparators(wav)});
    QVERIFY2(encoded.cleanEnd, encoded.errors.constData());
    QByteArray damaged = TestSupport::fileContents(flac);
    damaged[Md5Offset] = char(damaged[Md5Offset] ^ 0xff);
    TestSupport::writeFile(flac, damaged);

    ChildProcess process;
    QStringList lines;
    bool ended = false;
    connect(&process, &ChildProcess::read, this, [&](const QString &line, bool finished) {
        if (finished)
            lines << line;
    });
    connect(&process, &ChildProcess::terminated, this, [&] { ended = true; });
    process.setCommand({ToolPaths::locate(ProgramDir()).flac,
                        {QStringLiteral("-t"), QStringLiteral("-s"), QStringLiteral("--"),
                         QDir::toNativeSeparators(flac)}});
    QString error;
    QVERIFY2(process.run(&error), qPrintable(error));
    QVERIFY(TestSupport::waitUntil([&] { return ended; }, 120000));
    QVERIFY2(lines.contains(name + QStringLiteral(".flac: ERROR, MD5 signature mismatch")),
             qPrintable(lines.join(QLatin1Char('\n'))));
}

QTEST_GUILESS_MAIN(TestWindowsFlacTool)
#include "tst_WindowsFlacTool.moc"
