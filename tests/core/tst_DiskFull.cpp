// The real tools writing into a filesystem that fills up, or that is read-only: a small tmpfs,
// mounted in a mount namespace of this test's own, so nothing outside it ever sees the mount.
#include "BatchFixture.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {

constexpr qint64 Page = 4096;

qint64 pagesFor(qint64 bytes) {
    return (bytes + Page - 1) / Page * Page;
}

bool writeProcFile(const char *path, const QByteArray &content) {
    QFile file(QString::fromLatin1(path));
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// Mount changes stay in the new namespace, which ends with this process. Where this process may
// not mount, a user namespace of its own may let it, as the same user; the system grants one to
// a process of a single thread only, so this comes before Qt starts any.
bool enterOwnMountNamespace() {
    if (::unshare(CLONE_NEWNS) != 0) {
        const QByteArray uid = QByteArray::number(::getuid());
        const QByteArray gid = QByteArray::number(::getgid());
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0 ||
            !writeProcFile("/proc/self/setgroups", "deny") ||
            !writeProcFile("/proc/self/uid_map", uid + ' ' + uid + " 1") ||
            !writeProcFile("/proc/self/gid_map", gid + ' ' + gid + " 1"))
            return false;
    }
    return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

} // namespace

using TestSupport::filesIn;

class TestDiskFull : public QObject {
    Q_OBJECT
public:
    // Why this process may not mount, or nothing.
    explicit TestDiskFull(const QString &mountRefusal) : m_mountRefusal(mountRefusal) {}

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void compressionBooksErrorAndGoesOn();
    void selfExtractorCopyBooksInterruptedAndGoesOn();
    void readOnlyFolderNamedInTheLog();
    void writingToolFailsUnderItsFeeder();
    void tagThatCannotBeWrittenLeavesNothing();

private:
    // Mounts a tmpfs of the given size at m_full, with the given mount flags.
    bool mountFull(qint64 bytes, unsigned long flags = 0);

    QString m_mountRefusal;
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_full;
    bool m_mounted = false;
};

void TestDiskFull::initTestCase() {
    if (TestSupport::realTools().compressor.isEmpty())
        QSKIP("wavpack is not installed");
    if (!m_mountRefusal.isEmpty())
        QSKIP(qPrintable(
            QStringLiteral("a full or read-only disk needs a tmpfs of the test's own, and this "
                           "process may not mount one (%1); run as root, with "
                           "CAP_SYS_ADMIN or where user namespaces are allowed")
                .arg(m_mountRefusal)));
}

void TestDiskFull::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_full = m_dir->filePath(QStringLiteral("full"));
    QVERIFY(QDir().mkdir(m_full));
}

void TestDiskFull::cleanup() {
    if (m_mounted)
        ::umount2(QFile::encodeName(m_full).constData(), MNT_DETACH);
    m_mounted = false;
    m_dir.reset();
}

bool TestDiskFull::mountFull(qint64 bytes, unsigned long flags) {
    const QByteArray options = "size=" + QByteArray::number(pagesFor(bytes));
    m_mounted = ::mount("tmpfs", QFile::encodeName(m_full).constData(), "tmpfs", flags,
                        options.constData()) == 0;
    if (!m_mounted)
        qWarning("cannot mount a tmpfs: %s", std::strerror(errno));
    return m_mounted;
}

void TestDiskFull::compressionBooksErrorAndGoesOn() {
    // The output folder fits the small file's output but not the large one's.
    const QString large = m_dir->filePath(QStringLiteral("large.wav"));
    const QString small = m_dir->filePath(QStringLiteral("small.wav"));
    TestSupport::writeWav(large, 10.0);
    TestSupport::writeWav(small, 0.2);
    QVERIFY(mountFull(256 * 1024));

    Batch batch;
    batch.tools = TestSupport::realTools();
    batch.settings.lossless.outputFolder = m_full + QLatin1Char('/');
    batch.add({large, small});
    QVERIFY(batch.runToEnd());
    QCOMPARE(batch.statuses(), QStringList({Status::Error, Status::Done}));
    // The tool's own words say why, in the entry's log.
    QVERIFY2(batch.jobs.logText(0).contains(QStringLiteral("disk probably full")),
             qPrintable(batch.jobs.logText(0)));
    // The folder is there and writable, so nothing is said of it.
    QVERIFY(!batch.jobs.logText(0).contains(QStringLiteral("出力先のフォルダ")));
    QCOMPARE(filesIn(m_full), QStringList{QStringLiteral("small.wv")});
    QCOMPARE(filesIn(m_dir->path()),
             QStringList({QStringLiteral("large.wav"), QStringLiteral("small.wav")}));
}

void TestDiskFull::selfExtractorCopyBooksInterruptedAndGoesOn() {
    // The sizes of the compressed files, from a batch where space is plenty.
    const QString roomy = m_dir->filePath(QStringLiteral("roomy"));
    QVERIFY(QDir().mkdir(roomy));
    Batch sizes;
    sizes.tools = TestSupport::realTools();
    for (const QString &name : {QStringLiteral("large.wav"), QStringLiteral("small.wav")}) {
        TestSupport::writeWav(roomy + QLatin1Char('/') + name, name.startsWith(u'l') ? 10.0 : 0.2);
        sizes.add({roomy + QLatin1Char('/') + name});
    }
    QVERIFY(sizes.runToEnd());
    QCOMPARE(sizes.statuses(), QStringList({Status::Done, Status::Done}));
    const auto sizeOf = [&roomy](const char *name) {
        return QFileInfo(roomy + QLatin1Char('/') + QLatin1String(name)).size();
    };
    const qint64 stub = QFileInfo(sizes.tools.selfExtractorStub).size();
    QVERIFY(stub > 0);

    // Room for all sources and compressed files and for the small executable, never for the
    // large one: that copy fails part way.
    const qint64 free = stub + 4 * pagesFor(sizeOf("small.wv")) + 16 * Page;
    QVERIFY2(pagesFor(sizeOf("large.wv")) > free - stub, "the large file compresses too well");
    QVERIFY(mountFull(pagesFor(sizeOf("large.wav")) + pagesFor(sizeOf("large.wv")) +
                      pagesFor(sizeOf("small.wav")) + pagesFor(sizeOf("small.wv")) + free));
    for (const QString &name : {QStringLiteral("large.wav"), QStringLiteral("small.wav")})
        QVERIFY(QFile::copy(roomy + QLatin1Char('/') + name, m_full + QLatin1Char('/') + name));

    Batch batch;
    batch.tools = TestSupport::realTools();
    batch.settings.lossless.selfExtractor = true;
    batch.add({m_full + QStringLiteral("/large.wav"), m_full + QStringLiteral("/small.wav")});
    QVERIFY(batch.runToEnd());
    QCOMPARE(batch.statuses(), QStringList({Status::Interrupted, Status::Done}));
    QCOMPARE(filesIn(m_full), QStringList({QStringLiteral("large.wav"), QStringLiteral("large.wv"),
                                           QStringLiteral("small.exe"), QStringLiteral("small.wav"),
                                           QStringLiteral("small.wv")}));
}

void TestDiskFull::readOnlyFolderNamedInTheLog() {
    // Read-only for root too, where a folder's mode bits would not be.
    QVERIFY(mountFull(64 * 1024, MS_RDONLY));
    const QString source = m_dir->filePath(QStringLiteral("tone.wav"));
    TestSupport::writeWav(source, 0.2);

    Batch batch;
    batch.tools = TestSupport::realTools();
    batch.settings.lossless.outputFolder = m_full + QLatin1Char('/');
    batch.add({source});
    QVERIFY(batch.runToEnd());
    QCOMPARE(batch.statuses(), QStringList{Status::Error});
    // The tool names the file, not why; what Sorvane sees comes before the tool's end.
    const QString tool = QStringLiteral("can't create file %1/tone.wv!").arg(m_full);
    const QString seen = QStringLiteral("出力先のフォルダ %1 は書き込みできません").arg(m_full);
    const QString log = batch.jobs.logText(0);
    QVERIFY2(log.endsWith(QLatin1Char('\n') + tool + QLatin1Char('\n') + seen +
                          QStringLiteral("\n終了コード 1\n")),
             qPrintable(log));
    QCOMPARE(batch.tooltip(0), tool);
}

void TestDiskFull::writingToolFailsUnderItsFeeder() {
    // wavpack runs out of room and ends; flac, which fed it, then fails on the closed pipe.
    const QString source = m_dir->filePath(QStringLiteral("long.flac"));
    QVERIFY(TestSupport::writeFlac(source, 10.0, 2, 16, 44100));
    QVERIFY(mountFull(256 * 1024));

    Batch batch;
    batch.tools = TestSupport::realTools();
    batch.settings.lossless.outputFolder = m_full + QLatin1Char('/');
    batch.add({source});
    QVERIFY(batch.runToEnd());
    QCOMPARE(batch.statuses(), QStringList{Status::Error});
    QVERIFY2(batch.tooltip(0).contains(QStringLiteral("disk probably full")),
             qPrintable(batch.jobs.logText(0)));
    QCOMPARE(filesIn(m_full), QStringList());
    QVERIFY(QFileInfo::exists(source));
}

void TestDiskFull::tagThatCannotBeWrittenLeavesNothing() {
    // The size of the tagged FLAC's output, from a batch where space is plenty; the tag is large
    // enough to tell a disk that holds the tool's output from one that holds it tagged.
    const QString roomy = m_dir->filePath(QStringLiteral("roomy"));
    QVERIFY(QDir().mkdir(roomy));
    const QString source = roomy + QStringLiteral("/song.flac");
    QVERIFY(TestSupport::writeFlac(source, 4.0, 2, 16, 44100));
    constexpr qint64 CommentSize = 100 * 1024;
    QVERIFY(TestSupport::runsCleanly(
        QStringLiteral("metaflac"),
        {QStringLiteral("--set-tag=COMMENT=") + QString(CommentSize, QLatin1Char('c')), source}));
    Batch sizes;
    sizes.tools = TestSupport::realTools();
    sizes.add({source});
    QVERIFY(sizes.runToEnd());
    QCOMPARE(sizes.statuses(), QStringList{Status::Done});
    const qint64 tagged = QFileInfo(roomy + QStringLiteral("/song.wv")).size();
    QVERIFY(QFile::remove(roomy + QStringLiteral("/song.wv")));

    // Room for the tool's output, not for its tag.
    QVERIFY(mountFull(tagged - CommentSize / 2));
    Batch batch;
    batch.tools = TestSupport::realTools();
    batch.settings.lossless.outputFolder = m_full + QLatin1Char('/');
    batch.settings.lossless.deleteSource = true;
    batch.add({source});
    QVERIFY(batch.runToEnd());
    QCOMPARE(batch.statuses(), QStringList{Status::Error});
    const QString log = batch.jobs.logText(0);
    QVERIFY2(batch.tooltip(0).startsWith(QStringLiteral("タグを書けません: %1/song.tagging.wv")
                                             .arg(m_full)),
             qPrintable(log));
    // Neither the output nor its temporary file is left, and the source stays.
    QCOMPARE(filesIn(m_full), QStringList());
    QVERIFY(QFileInfo::exists(source));
}

int main(int argc, char *argv[]) {
    const bool mayMount = enterOwnMountNamespace();
    const QString mountRefusal =
        mayMount ? QString() : QString::fromLocal8Bit(std::strerror(errno));
    QCoreApplication app(argc, argv);
    TestDiskFull test(mountRefusal);
    return QTest::qExec(&test, argc, argv);
}
#include "tst_DiskFull.moc"
