// Whole batches through the window with the Windows builds of WavPack's tools and the stub
// beside the test program, as Sorvane.exe finds them beside itself: lossless and hybrid (with
// its correction file) compression unpacked again byte for byte, a self-extracting file made and
// run, a break, all on files with non-ASCII names.
#include "CodecTools.h"
#include "JobList.h"
#include "Main.h"
#include "SettingsLocation.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "TestSupport.h"

using TestSupport::waitUntil;

namespace {

QString native(const QString &path) {
    return QDir::toNativeSeparators(path);
}

QByteArray readFile(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

class TestWindowsBatch : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void compressAndUnpack_data();
    void compressAndUnpack();
    void selfExtractorMadeAndRun();
    void breakLeavesNoPartialFile();

private:
    QPushButton *button(const char *name) const {
        return m_window->findChild<QPushButton *>(QLatin1String(name));
    }
    QString status(int row) const { return m_window->jobList()->entry(row).status.text(); }
    // Runs the window's batch over paths in the given tab with the given options.
    void runBatch(int tab, const BatchOptions &options, const QStringList &paths);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TSorvaneMain> m_window;
};

void TestWindowsBatch::initTestCase() {
    QApplication::setQuitOnLastWindowClosed(false);
    const ToolPaths tools = ToolPaths::locate(ProgramDir());
    for (const QString &tool : {tools.compressor, tools.unpacker, tools.selfExtractorStub})
        QVERIFY2(QFile::exists(tool), qPrintable(tool));
}

void TestWindowsBatch::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QFile::remove(settingsFilePath());
    m_window = std::make_unique<TSorvaneMain>();
    m_window->show();
}

void TestWindowsBatch::cleanup() {
    m_window.reset();
    m_dir.reset();
    QFile::remove(settingsFilePath());
}

void TestWindowsBatch::runBatch(int tab, const BatchOptions &options, const QStringList &paths) {
    m_window->jobList()->clear();
    m_window->setBatchOptions(options);
    m_window->setActiveTab(tab);
    for (const QString &path : paths)
        m_window->jobList()->append(native(path));
    QTest::mouseClick(button("ExecButton"), Qt::LeftButton);
    QVERIFY(button("BreakButton")->isEnabled());
    QVERIFY(waitUntil([this] { return !button("BreakButton")->isEnabled(); }, 120000));
}

void TestWindowsBatch::compressAndUnpack_data() {
    QTest::addColumn<int>("tab");
    QTest::addColumn<QStringList>("made"); // beside the source, besides the .wv
    QTest::newRow("lossless") << int(LosslessTab) << QStringList();
    QTest::newRow("hybrid with correction file") << int(HybridTab) << QStringList{".wvc"};
}

void TestWindowsBatch::compressAndUnpack() {
    QFETCH(int, tab);
    QFETCH(QStringList, made);
    const QString base = m_dir->filePath(QStringLiteral("曲 ó 1"));
    TestSupport::writeWav(base + QStringLiteral(".wav"), 2.0);
    BatchOptions options;
    options.lossless.copyTimeStamp = false;
    options.hybrid.copyTimeStamp = false;
    options.hybrid.correctionFile = true;
    runBatch(tab, options, {base + QStringLiteral(".wav")});
    QCOMPARE(status(0), Status::Done);
    QVERIFY(QFile::exists(base + QStringLiteral(".wv")));
    for (const QString &extension : made)
        QVERIFY2(QFile::exists(base + extension), qPrintable(base + extension));

    // Unpacked into a folder of its own (made for it), the WAV file is the same byte for byte:
    // the hybrid file through its correction file.
    options.unpack.outputFolder = native(m_dir->filePath(QStringLiteral("戻し")));
    runBatch(UnpackTab, options, {base + QStringLiteral(".wv")});
    QCOMPARE(status(0), Status::Done);
    QCOMPARE(readFile(m_dir->filePath(QStringLiteral("戻し/曲 ó 1.wav"))),
             readFile(base + QStringLiteral(".wav")));
}

void TestWindowsBatch::selfExtractorMadeAndRun() {
    const QString base = m_dir->filePath(QStringLiteral("自己 x"));
    TestSupport::writeWav(base + QStringLiteral(".wav"), 1.0);
    BatchOptions options;
    options.lossless.selfExtractor = true;
    runBatch(LosslessTab, options, {base + QStringLiteral(".wav")});
    QCOMPARE(status(0), Status::Done);
    const QString exe = base + QStringLiteral(".exe");
    QCOMPARE(readFile(exe), readFile(ProgramDir() + QStringLiteral("wvselfx.exe")) +
                                readFile(base + QStringLiteral(".wv")));
    QVERIFY(m_window->jobList()->logText(0).contains(native(exe)));

    // Run, it writes the WAV file beside itself; a second run does not replace it without -y.
    QFile::rename(base + QStringLiteral(".wav"), base + QStringLiteral(".orig"));
    QProcess run;
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(exe, {});
    QVERIFY(run.waitForFinished(60000));
    QCOMPARE(run.exitCode(), 0);
    QCOMPARE(readFile(base + QStringLiteral(".wav")), readFile(base + QStringLiteral(".orig")));
    run.start(exe, {});
    QVERIFY(run.waitForFinished(60000));
    QCOMPARE(run.exitCode(), 1);
    QVERIFY(QString::fromUtf8(run.readAll()).contains(QStringLiteral("already exists")));
    // With -o into a folder, under its own name.
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("外")));
    run.start(exe, {QStringLiteral("-o"), native(m_dir->filePath(QStringLiteral("外")))});
    QVERIFY(run.waitForFinished(60000));
    QCOMPARE(run.exitCode(), 0);
    QCOMPARE(readFile(m_dir->filePath(QStringLiteral("外/自己 x.wav"))),
             readFile(base + QStringLiteral(".orig")));
}

// Broken off at its first percentage, WavPack removes what it had written of the .wv file.
void TestWindowsBatch::breakLeavesNoPartialFile() {
    const QString base = m_dir->filePath(QStringLiteral("長い 曲"));
    TestSupport::writeWav(base + QStringLiteral(".wav"), 240.0);
    BatchOptions options;
    options.lossless.mode = LosslessMode::VeryHigh;
    options.lossless.useExtraOptions = true;
    options.lossless.extraOptions = QStringLiteral("-x6");
    m_window->jobList()->clear();
    m_window->setBatchOptions(options);
    m_window->setActiveTab(LosslessTab);
    m_window->jobList()->append(native(base + QStringLiteral(".wav")));
    QTest::mouseClick(button("ExecButton"), Qt::LeftButton);
    QVERIFY(waitUntil([this] { return status(0).endsWith(QLatin1Char('%')); }, 60000));
    QTest::mouseClick(button("BreakButton"), Qt::LeftButton);
    QVERIFY(waitUntil([this] { return !button("BreakButton")->isEnabled(); }, 60000));
    QCOMPARE(status(0), Status::Interrupted);
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files),
             QStringList{QStringLiteral("長い 曲.wav")});
}

QTEST_MAIN(TestWindowsBatch)
#include "tst_WindowsBatch.moc"
