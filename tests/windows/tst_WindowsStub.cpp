// wvselfx.exe, the Windows stub of self-extracting files: where its payload starts in a signed
// file, and what a break leaves behind.
#include "ChildProcess.h"
#include "CodecTools.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include "TestSupport.h"

using TestSupport::waitUntil;

namespace {

QByteArray readFile(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

bool writeFile(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Compresses a new WAV file of the given length with WavPack.exe; gives the .wv file's path.
QString compressed(const QString &wav, double seconds, unsigned seed,
                   const QString &mode = QStringLiteral("-f")) {
    TestSupport::writeWav(wav, seconds, 2, 44100, seed);
    QProcess wavpack;
    wavpack.setProcessChannelMode(QProcess::MergedChannels);
    wavpack.start(
        ToolPaths::locate(ProgramDir()).compressor,
        {mode, QStringLiteral("-q"), QStringLiteral("-y"), QDir::toNativeSeparators(wav)});
    if (!wavpack.waitForFinished(60000) || wavpack.exitCode() != 0)
        qFatal("WavPack.exe failed on %s", qPrintable(wav));
    return wav.chopped(4) + QStringLiteral(".wv");
}

// The stub as a signing tool leaves it: a certificate table after the sections, named by the
// fifth data directory of the optional header with its file offset.
QByteArray withCertificateTable(QByteArray stub, const QByteArray &content) {
    const qint64 pe = qFromLittleEndian<quint32>(stub.constData() + 0x3c);
    const qint64 directory = pe + 24 + 112 + 4 * 8;
    stub.append(QByteArray((8 - stub.size() % 8) % 8, '\0'));
    QByteArray certificate(8, '\0');
    certificate += content;
    certificate.append(QByteArray((8 - certificate.size() % 8) % 8, '\0'));
    qToLittleEndian<quint32>(quint32(certificate.size()), certificate.data());
    qToLittleEndian<quint16>(0x0200, certificate.data() + 4); // WIN_CERT_REVISION_2_0
    qToLittleEndian<quint16>(0x0002, certificate.data() + 6); // WIN_CERT_TYPE_PKCS_SIGNED_DATA
    qToLittleEndian<quint32>(quint32(stub.size()), stub.data() + directory);
    qToLittleEndian<quint32>(quint32(certificate.size()), stub.data() + directory + 4);
    return stub + certificate;
}

} // namespace

class TestWindowsStub : public QObject {
    Q_OBJECT
private slots:
    void payloadStartsAfterTheCertificateTable();
    void breakRemovesPartialOutput();
};

// The certificate table holds a WavPack file of its own here: a stub that took the end of the
// last section for the start of its payload would restore that one.
void TestWindowsStub::payloadStartsAfterTheCertificateTable() {
    QTemporaryDir dir;
    const QString decoy = compressed(dir.filePath(QStringLiteral("decoy.wav")), 0.2, 7);
    const QString real = compressed(dir.filePath(QStringLiteral("real.wav")), 0.5, 1);
    const QByteArray stub = readFile(ToolPaths::locate(ProgramDir()).selfExtractorStub);
    const QString exe = dir.filePath(QStringLiteral("signed 署名.exe"));
    QVERIFY(writeFile(exe, withCertificateTable(stub, readFile(decoy)) + readFile(real)));

    QProcess run;
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(exe, {QStringLiteral("-o"),
                    QDir::toNativeSeparators(dir.filePath(QStringLiteral("out.wav")))});
    QVERIFY(run.waitForFinished(60000));
    QVERIFY2(run.exitCode() == 0, run.readAll().constData());
    QCOMPARE(readFile(dir.filePath(QStringLiteral("out.wav"))),
             readFile(dir.filePath(QStringLiteral("real.wav"))));
}

// Ctrl-C on its console while it writes: the stub removes the partial WAV file. Its progress
// shows as it comes; a file packed with -hh takes seconds to restore, long enough for the break
// to arrive before the end.
void TestWindowsStub::breakRemovesPartialOutput() {
    QTemporaryDir dir;
    const QString wv =
        compressed(dir.filePath(QStringLiteral("長い.wav")), 240.0, 3, QStringLiteral("-hh"));
    QVERIFY(QFile::remove(dir.filePath(QStringLiteral("長い.wav"))));
    const QString exe = dir.filePath(QStringLiteral("長い.exe"));
    QVERIFY(
        writeFile(exe, readFile(ToolPaths::locate(ProgramDir()).selfExtractorStub) + readFile(wv)));

    ChildProcess stub;
    stub.setCommand({QDir::toNativeSeparators(exe), {}});
    bool restoring = false;
    std::optional<quint32> exitCode;
    connect(&stub, &ChildProcess::read, [&restoring](const QString &line, bool) {
        restoring = restoring || line.contains(QStringLiteral("% done"));
    });
    connect(&stub, &ChildProcess::terminated, [&exitCode](quint32 code) { exitCode = code; });
    QString error;
    QVERIFY2(stub.run(&error), qPrintable(error));
    QVERIFY(waitUntil([&] { return restoring || exitCode; }, 60000));
    QVERIFY2(!exitCode, "the stub ended before the break");
    QVERIFY2(stub.closeApplication(&error), qPrintable(error));
    QVERIFY(waitUntil([&] { return exitCode.has_value(); }, 60000));
    QCOMPARE(stub.endDescription(), QStringLiteral("異常終了 (0xc000013a)"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files),
             (QStringList{QStringLiteral("長い.exe"), QStringLiteral("長い.wv")}));
}

QTEST_GUILESS_MAIN(TestWindowsStub)
#include "tst_WindowsStub.moc"
