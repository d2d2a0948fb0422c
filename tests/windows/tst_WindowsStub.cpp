// wvselfx.exe, the Windows stub of self-extracting files: where its payload starts in a signed
// file, what a break leaves behind, and when its console stays open at its end.
#include "ChildProcess.h"
#include "CodecTools.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include "TestSupport.h"

#include <windows.h>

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

// A self-extracting file of a new 0.5-second WAV file, whose own copy is kept beside it as
// "source.wav"; gives the file's path.
QString selfExtractingFile(const QTemporaryDir &dir, const QString &name) {
    const QString wv = compressed(dir.filePath(name + QStringLiteral(".wav")), 0.5, 5);
    QFile::rename(dir.filePath(name + QStringLiteral(".wav")),
                  dir.filePath(QStringLiteral("source.wav")));
    const QString exe = dir.filePath(name + QStringLiteral(".exe"));
    if (!writeFile(exe, readFile(ToolPaths::locate(ProgramDir()).selfExtractorStub) + readFile(wv)))
        qFatal("cannot write %s", qPrintable(exe));
    return exe;
}

// A process started as Explorer starts a console program: on a new console with a window, which
// it reads and writes itself. Ended when the test leaves, should it still run.
class ConsoleProcess {
public:
    ConsoleProcess(const QString &commandLine, const QString &folder) {
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        std::wstring command = commandLine.toStdWString();
        m_started = CreateProcessW(
            nullptr, command.data(), nullptr, nullptr, FALSE, CREATE_NEW_CONSOLE, nullptr,
            reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(folder).utf16()), &startup,
            &m_process);
    }
    Q_DISABLE_COPY_MOVE(ConsoleProcess)
    ~ConsoleProcess() {
        if (!m_started)
            return;
        TerminateProcess(m_process.hProcess, 99);
        WaitForSingleObject(m_process.hProcess, 10000);
        CloseHandle(m_process.hThread);
        CloseHandle(m_process.hProcess);
    }

    bool started() const { return m_started; }
    QString id() const { return QString::number(m_process.dwProcessId); }
    bool running() const { return WaitForSingleObject(m_process.hProcess, 0) == WAIT_TIMEOUT; }
    // The exit code once it has ended within a minute.
    std::optional<DWORD> exitCode() const {
        DWORD code = 0;
        if (WaitForSingleObject(m_process.hProcess, 60000) != WAIT_OBJECT_0 ||
            !GetExitCodeProcess(m_process.hProcess, &code))
            return std::nullopt;
        return code;
    }

private:
    PROCESS_INFORMATION m_process{};
    bool m_started = false;
};

// The test tool's answer to a question about another process's console.
int askTestTool(const QStringList &arguments) {
    QProcess tool;
    tool.start(QStringLiteral(WINDOWS_TEST_TOOL), arguments);
    if (!tool.waitForFinished(90000))
        return -1;
    return tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
}

} // namespace

class TestWindowsStub : public QObject {
    Q_OBJECT
private slots:
    void payloadStartsAfterTheCertificateTable();
    void breakRemovesPartialOutput();
    void ownConsoleWaitsForAKey();
    void sharedConsoleEndsAtOnce();
    void windowlessConsoleEndsAtOnce();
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

// Started as by a double click, alone on its console: the file is restored, and the window stays
// open, the messages on it, until a key is pressed. The restored file shows that the stub has
// looked at its console before the test tool joins the console to read it.
void TestWindowsStub::ownConsoleWaitsForAKey() {
    QTemporaryDir dir;
    const QString exe = selfExtractingFile(dir, QStringLiteral("歌"));
    ConsoleProcess stub(QStringLiteral("\"%1\" -o out.wav").arg(QDir::toNativeSeparators(exe)),
                        dir.path());
    QVERIFY(stub.started());
    QVERIFY(
        waitUntil([&] { return QFile::exists(dir.filePath(QStringLiteral("out.wav"))); }, 60000));
    QCOMPARE(askTestTool({QStringLiteral("screen"), stub.id(),
                          QStringLiteral("Press any key to close this window.")}),
             0);
    QCOMPARE(askTestTool({QStringLiteral("screen"), stub.id(), QStringLiteral("restored out.wav")}),
             0);
    QVERIFY2(stub.running(), "the console closed without a key");
    QCOMPARE(askTestTool({QStringLiteral("key"), stub.id()}), 0);
    QCOMPARE(stub.exitCode(), std::optional<DWORD>(0));
    QCOMPARE(readFile(dir.filePath(QStringLiteral("out.wav"))),
             readFile(dir.filePath(QStringLiteral("source.wav"))));
}

// Run from a prompt, which shares its console and stays open: the stub fails (the output is
// there already) and ends without waiting, and so does the prompt's "cmd /c" with its exit code.
void TestWindowsStub::sharedConsoleEndsAtOnce() {
    QTemporaryDir dir;
    selfExtractingFile(dir, QStringLiteral("歌"));
    QVERIFY(QFile::copy(dir.filePath(QStringLiteral("source.wav")),
                        dir.filePath(QStringLiteral("歌.wav"))));
    ConsoleProcess prompt(QStringLiteral("cmd.exe /c 歌.exe"), dir.path());
    QVERIFY(prompt.started());
    QCOMPARE(prompt.exitCode(), std::optional<DWORD>(1));
}

// Run as Sorvane runs it, on a console without a window and through pipes: the stub ends when it
// has restored the file, without waiting for a key nobody could press.
void TestWindowsStub::windowlessConsoleEndsAtOnce() {
    QTemporaryDir dir;
    const QString exe = selfExtractingFile(dir, QStringLiteral("歌"));
    ChildProcess stub;
    stub.setCommand({QDir::toNativeSeparators(exe), {}});
    std::optional<quint32> exitCode;
    connect(&stub, &ChildProcess::terminated, [&exitCode](quint32 code) { exitCode = code; });
    QString error;
    QVERIFY2(stub.run(&error), qPrintable(error));
    QVERIFY(waitUntil([&] { return exitCode.has_value(); }, 60000));
    QCOMPARE(*exitCode, 0u);
    QCOMPARE(readFile(dir.filePath(QStringLiteral("歌.wav"))),
             readFile(dir.filePath(QStringLiteral("source.wav"))));
}

QTEST_GUILESS_MAIN(TestWindowsStub)
#include "tst_WindowsStub.moc"
