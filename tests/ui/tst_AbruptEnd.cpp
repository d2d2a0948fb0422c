// The real program ended in the middle of a batch by the system: asked to end (a kill, a closed
// terminal, Ctrl-C) or killed outright. Either way the running wavpack must clean up after
// itself and end: no process of ours left, no partial output, the source intact.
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

// The wavpack processes that are alive (not zombies waiting to be reaped) and work on a file
// under folder.
QStringList wavpackProcessesIn(const QString &folder) {
    QStringList found;
    const QStringList pids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString &pid : pids) {
        bool isPid = false;
        pid.toInt(&isPid);
        if (!isPid || procFile(pid, "comm").trimmed() != "wavpack")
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
    QTest::newRow("SIGTERM") << int(SIGTERM) << true;
    QTest::newRow("SIGHUP") << int(SIGHUP) << true;
    QTest::newRow("SIGINT") << int(SIGINT) << true;
    QTest::newRow("SIGKILL") << int(SIGKILL) << false;
}

void TestAbruptEnd::toolCleansUpAndEnds() {
    QFETCH(int, signal);
    QFETCH(bool, asked);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString configFolder = dir.filePath(QStringLiteral("config/sorvane"));
    QVERIFY(QDir().mkpath(configFolder));
    const QString settingsPath = configFolder + QStringLiteral("/sorvane.ini");
    {
        // -hh -x3 takes seconds on a minute of audio, time enough to end the program meanwhile.
        QFile settings(settingsPath);
        QVERIFY(settings.open(QIODevice::WriteOnly));
        settings.write(
            "[Main]\nRadioGroup1.ItemIndex=3\nCheckBox1.Checked=1\nEdit1.Text=\"-x3\"\n");
    }
    const QString source = dir.filePath(QStringLiteral("song.wav"));
    const QString output = dir.filePath(QStringLiteral("song.wv"));
    TestSupport::writeWav(source, 60.0);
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
                 return (QFileInfo(output).size() > 0 &&
                         !wavpackProcessesIn(dir.path()).isEmpty()) ||
                        sorvane.state() == QProcess::NotRunning;
             }),
             "wavpack did not start writing");
    QVERIFY2(sorvane.state() == QProcess::Running, "the program ended by itself");
    QVERIFY(::kill(pid_t(sorvane.processId()), signal) == 0);
    QVERIFY(sorvane.waitForFinished(30000));

    if (asked) {
        QCOMPARE(sorvane.exitStatus(), QProcess::NormalExit);
        QCOMPARE(sorvane.exitCode(), 0);
        // The program ended after its child, not before.
        QCOMPARE(wavpackProcessesIn(dir.path()), QStringList());
        QFile settings(settingsPath);
        QVERIFY(settings.open(QIODevice::ReadOnly));
        QVERIFY2(settings.readAll().contains("\nHeight="), "the settings were not saved");
    } else {
        QCOMPARE(sorvane.exitStatus(), QProcess::CrashExit);
        QVERIFY2(TestSupport::waitUntil([&] { return wavpackProcessesIn(dir.path()).isEmpty(); }),
                 "wavpack runs on after the program was killed");
    }
    QVERIFY2(!QFile::exists(output), "a partial song.wv is left");
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("song.wav")});
    QCOMPARE(fileHash(source), sourceHash);
}

QTEST_GUILESS_MAIN(TestAbruptEnd)
#include "tst_AbruptEnd.moc"
