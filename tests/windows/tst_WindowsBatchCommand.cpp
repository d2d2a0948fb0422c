// sorvane-batch.exe as a command prompt or a script runs it, beside the Windows builds of the
// tools: a batch over a file with a non-ASCII name compressed and unpacked again byte for byte,
// its lines read from a pipe as UTF-8, and the exit status of a batch that failed, of one that
// was broken off with Ctrl-C in its console, and of a usage error.
#include "TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <windows.h>

#include <memory>

namespace {

QString native(const QString &path) {
    return QDir::toNativeSeparators(path);
}

QString program(const char *name) {
    return QCoreApplication::applicationDirPath() + QLatin1Char('/') + QLatin1String(name);
}

} // namespace

class TestWindowsBatchCommand : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void compressAndUnpack();
    void windowsSettingsByDefault();
    void failedEntry();
    void usageError();
    void ctrlCInItsConsole();

private:
    // Runs sorvane-batch.exe to its end with the options of a first start and arguments.
    int run(const QStringList &arguments, QByteArray *out = nullptr);

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_settings;
};

void TestWindowsBatchCommand::initTestCase() {
    for (const char *name :
         {"sorvane-batch.exe", "WavPack.exe", "wvunpack.exe", "SorvaneBreak.exe"})
        QVERIFY2(QFile::exists(program(name)), name);
}

void TestWindowsBatchCommand::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_settings = m_dir->filePath(QStringLiteral("Sorvane.ini"));
    TestSupport::writeFile(m_settings, {});
}

int TestWindowsBatchCommand::run(const QStringList &arguments, QByteArray *out) {
    QProcess batch;
    batch.start(program("sorvane-batch.exe"),
                QStringList{QStringLiteral("--settings"), native(m_settings)} + arguments);
    if (!batch.waitForFinished(120000))
        return -1;
    if (out)
        *out = batch.readAllStandardOutput();
    return batch.exitStatus() == QProcess::NormalExit ? batch.exitCode() : -1;
}

void TestWindowsBatchCommand::compressAndUnpack() {
    const QString source = m_dir->filePath(QStringLiteral("曲 ó 1.wav"));
    TestSupport::writeWav(source, 2.0);
    const QByteArray samples = TestSupport::wavData(source);

    QByteArray out;
    QCOMPARE(run({native(source)}, &out), 0);
    // A line for the entry, with its Windows path as UTF-8, then the summary, each ended as
    // Windows ends lines.
    const QStringList shown =
        QString::fromUtf8(out).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QCOMPARE(shown.size(), 2);
    QVERIFY2(shown[0].endsWith(QStringLiteral("  ") + native(source)), out.constData());
    const QString packed = m_dir->filePath(QStringLiteral("曲 ó 1.wv"));
    QVERIFY(QFile::exists(packed));

    QVERIFY(QFile::remove(source));
    QCOMPARE(run({QStringLiteral("--mode"), QStringLiteral("unpack"), native(packed)}), 0);
    QCOMPARE(TestSupport::wavData(source), samples);
}

void TestWindowsBatchCommand::windowsSettingsByDefault() {
    // The window's Sorvane.ini beside the programs, not one named after sorvane-batch.exe: the
    // hybrid tab with its correction file.
    const QString window = program("Sorvane.ini");
    QVERIFY(!QFile::exists(window));
    TestSupport::writeFile(window, "[Main]\r\nActivePageIndex=1\r\nCheckBox9=1\r\n");
    const QString source = m_dir->filePath(QStringLiteral("a.wav"));
    TestSupport::writeWav(source, 1.0);
    QProcess batch;
    batch.start(program("sorvane-batch.exe"), {native(source)});
    const bool finished = batch.waitForFinished(120000);
    QFile::remove(window);
    QVERIFY(finished);
    QCOMPARE(batch.exitCode(), 0);
    QVERIFY(QFile::exists(m_dir->filePath(QStringLiteral("a.wvc"))));
}

void TestWindowsBatchCommand::failedEntry() {
    const QString damaged = m_dir->filePath(QStringLiteral("壊れた.wv"));
    TestSupport::writeFile(damaged, QByteArray(4096, 'w'));
    QByteArray out;
    QCOMPARE(run({QStringLiteral("--mode"), QStringLiteral("unpack"), native(damaged)}, &out), 1);
    QVERIFY2(QString::fromUtf8(out).contains(native(damaged) + QStringLiteral(": ")),
             out.constData());
}

void TestWindowsBatchCommand::usageError() {
    QByteArray out;
    QCOMPARE(run({QStringLiteral("--jobs"), QStringLiteral("17"),
                  native(m_dir->filePath(QStringLiteral("none.wav")))},
                 &out),
             2);
    QCOMPARE(out, QByteArray());
    QCOMPARE(TestSupport::filesIn(m_dir->path()), QStringList{QStringLiteral("Sorvane.ini")});
}

void TestWindowsBatchCommand::ctrlCInItsConsole() {
    // A source slow enough at WavPack's slowest settings to be broken in the middle.
    const QString source = m_dir->filePath(QStringLiteral("長い.wav"));
    TestSupport::writeWav(source, 120.0);
    TestSupport::writeFile(m_settings, "[Main]\r\nRadioGroup1.ItemIndex=3\r\n"
                                       "CheckBox1.Checked=1\r\nEdit1.Text=\"-x6\"\r\n");
    QProcess batch;
    // A console of its own, as a command prompt gives it, which the break helper types Ctrl-C
    // into.
    batch.setCreateProcessArgumentsModifier([](QProcess::CreateProcessArguments *arguments) {
        arguments->flags |= CREATE_NEW_CONSOLE;
    });
    batch.start(program("sorvane-batch.exe"),
                {QStringLiteral("--settings"), native(m_settings), native(source)});
    QVERIFY(batch.waitForStarted());
    const QString output = m_dir->filePath(QStringLiteral("長い.wv"));
    QVERIFY(TestSupport::waitUntil([&] { return QFile::exists(output); }, 60000));
    QCOMPARE(batch.state(), QProcess::Running);
    QProcess helper;
    helper.start(program("SorvaneBreak.exe"), {QString::number(batch.processId())});
    QVERIFY(helper.waitForFinished(30000));
    QCOMPARE(helper.exitCode(), 0);
    QVERIFY(batch.waitForFinished(60000));
    QCOMPARE(batch.exitCode(), 1);
    // WavPack.exe removed what it had begun to write.
    QCOMPARE(TestSupport::filesIn(m_dir->path()),
             (QStringList{QStringLiteral("Sorvane.ini"), QStringLiteral("長い.wav")}));
}

QTEST_GUILESS_MAIN(TestWindowsBatchCommand)
#include "tst_WindowsBatchCommand.moc"
