// The real program ended in the middle of a batch by the system: asked to end (a kill, a closed
// terminal, Ctrl-C) or killed outright. Either way the running tools must clean up after
// themselves and end: no process of ours left, no partial output, the source intact. An entry
// may run two tools joined by a pipe (FLAC in or out); both must end.
#include "TestSupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

namespace {

QByteArray fileHash(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return hash.result();
}

QByteArray procFile(const QString &pid, const char *name) {
    return TestSupport::fileContents(QStringLiteral("/proc/%1/%2").arg(pid, QLatin1String(name)));
}

// The tool processes (and the shell that runs flac for a FLAC output) that are alive (not
// zombies waiting to be reaped) and work on a file under folder.
QStringList toolProcessesIn(const QString &folder) {
    static const QList<QByteArray> tools = {"wavpack", "wvunpack", "flac", "sh"};
    QStringList found;
    const QStringList pids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString &pid : pids) {
        bool isPid = false;
        pid.toInt(&isPid);
        if (!isPid || !tools.contains(procFile(pid, "comm").trimmed()))
            continue;
        const QByteArray stat = procFile(pid, "stat");
        const int state = stat.lastIndexOf(") ") + 2;
        if (state < 2 || state >= stat.size() || stat.at(state) == 'Z')
            continue;
        if (procFile(pid, "cmdline").contains(QFile::encodeName(folder)))
            found << pid;
    }
    return found;
}

} // namespace

class TestAbruptEnd : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void toolCleansUpAndEnds_data();
    void toolCleansUpAndEnds();
};

void TestAbruptEnd::initTestCase() {
    if (TestSupport::realTools().compressor.isEmpty())
        QSKIP("wavpack is not installed");
}

void TestAbruptEnd::toolCleansUpAndEnds_data() {
    QTest::addColumn<int>("signal");
    // Asked to end, the program breaks the tool off, waits for it and saves its settings; killed,
    // it leaves the break to the system.
    QTest::addColumn<bool>("asked");
    QTest::addColumn<QString>("sourceName");
    QTest::addColumn<QString>("outputName");
    QTest::newRow("SIGTERM") << int(SIGTERM) << true << "song.wav"
                             << "song.wv";
    QTest::newRow("SIGHUP") << int(SIGHUP) << true << "song.wav"
                            << "song.wv";
    QTest::newRow("SIGINT") << int(SIGINT) << true << "song.wav"
                            << "song.wv";
    QTest::newRow("SIGKILL") << int(SIGKILL) << false << "song.wav"
                             << "song.wv";
    QTest::newRow("SIGTERM, FLAC in") << int(SIGTERM) << true << "song.flac"
                                      << "song.wv";
    QTest::newRow("SIGKILL, FLAC in") << int(SIGKILL) << false << "song.flac"
                                      << "song.wv";
    QTest::newRow("SIGTERM, FLAC out") << int(SIGTERM) << true << "song.wv"
                                       << "song.flac";
    QTest::newRow("SIGKILL, FLAC out") << int(SIGKILL) << false << "song.wv"
                                       << "song.flac";
}

void TestAbruptEnd::toolCleansUpAndEnds() {
    QFETCH(int, signal);
    QFETCH(bool, asked);
    QFETCH(QString, sourceName);
    QFETCH(QString, outputName);
    const bool flacOut = outputName.endsWith(QLatin1String(".flac"));

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString configFolder = dir.filePath(QStringLiteral("config/sorvane"));
    QVERIFY(QDir().mkpath(configFolder));
    const QString settingsPath = configFolder + QStringLiteral("/sorvane.ini");
    {
        // -hh -x3 takes seconds on a minute of audio, time enough to end the program meanwhile.
        QFile settings(settingsPath);
        QVERIFY(settings.open(QIODevice::WriteOnly));
        // flac -8 on four minutes of audio, likewise.
        settings.write(flacOut ? "[Main]\nActivePageIndex=2\nUnpackFormat=1\n"
                               : "[Main]\nRadioGroup1.ItemIndex=3\nCheckBox1.Checked=1\n"
                                 "Edit1.Text=\"-x3\"\n");
    }
    const QString source = dir.filePath(sourceName);
    const QString output = dir.filePath(outputName);
    const QString wav = dir.filePath(QStringLiteral("song.wav"));
    TestSupport::writeWav(wav, flacOut ? 240.0 : 60.0);
    if (source != wav) {
        QVERIFY(
            TestSupport::runsCleanly(flacOut ? QStringLiteral("wavpack") : QStringLiteral("flac"),
                                     {flacOut ? QStringLiteral("-q") : QStringLiteral("-s"), wav,
                                      QStringLiteral("-o"), source}));
        QVERIFY(QFile::remove(wav));
    }
    const QByteArray sourceHash = fileHash(source);

    QProcess sorvane;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    sorvane.setProcessEnvironment(environment);
    sorvane.setProcessChannelMode(QProcess::ForwardedChannels);
    sorvane.start(QStringLiteral(SORVANE_BINARY_DIR "/sorvane-with-files"), {source});
    QVERIFY(sorvane.waitForStarted());

    QVERIFY2(TestSupport::waitUntil([&] {
                 return (QFileInfo(output).size() > 0 && !toolProcessesIn(dir.path()).isEmpty()) ||
                        sorvane.state() == QProcess::NotRunning;
             }),
             "the tool did not start writing");
    QVERIFY2(sorvane.state() == QProcess::Running, "the program ended by itself");
    QVERIFY(::kill(pid_t(sorvane.processId()), signal) == 0);
    QVERIFY(sorvane.waitForFinished(30000));

    if (asked) {
        QCOMPARE(sorvane.exitStatus(), QProcess::NormalExit);
        QCOMPARE(sorvane.exitCode(), 0);
        // The program ended after its child, not before.
        QCOMPARE(toolProcessesIn(dir.path()), QStringList());
        QFile settings(settingsPath);
        QVERIFY(settings.open(QIODevice::ReadOnly));
        QVERIFY2(settings.readAll().contains("\nHeight="), "the settings were not saved");
    } else {
        QCOMPARE(sorvane.exitStatus(), QProcess::CrashExit);
        QVERIFY2(TestSupport::waitUntil([&] { return toolProcessesIn(dir.path()).isEmpty(); }),
                 "a tool runs on after the program was killed");
    }
    QVERIFY2(!QFile::exists(output), "a partial output is left");
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{sourceName});
    QCOMPARE(fileHash(source), sourceHash);
}

QTEST_GUILESS_MAIN(TestAbruptEnd)
#include "tst_AbruptEnd.moc"
