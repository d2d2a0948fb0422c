// flac.exe as the folder carries it, run the two ways Sorvane runs it: encoding the WAV stream on
// its input into a named FLAC file (unpack), and decoding a named FLAC file onto its output
// (lossless and hybrid). The streams are pipes, which a tool that left them in text mode would
// corrupt, and the file names hold letters outside any code page.
#include "CodecTools.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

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

// The MD5 of the samples that FLAC keeps in its stream information, the first metadata block.
QByteArray storedMd5(const QByteArray &flac) {
    return flac.startsWith("fLaC") ? flac.mid(4 + 4 + 18, 16) : QByteArray();
}

} // namespace

class TestWindowsFlacTool : public QObject {
    Q_OBJECT
private slots:
    void besideTheProgram();
    void roundTripThroughPipes_data();
    void roundTripThroughPipes();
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

QTEST_GUILESS_MAIN(TestWindowsFlacTool)
#include "tst_WindowsFlacTool.moc"
