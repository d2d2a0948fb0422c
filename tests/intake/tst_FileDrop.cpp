/*
 * Sends drag enter, move and drop events to a table view's viewport and checks which paths the
 * drop target appends to the job list, and in what order. One temporary folder tree, one list and
 * one view are set up once and shared by the tests, and the list is emptied before each test and
 * each data row. A test names paths relative to the tree, which become local file URLs in mime
 * data, then three events, and the resulting rows are read back as absolute paths. The tree is
 * only read after setup, so the tests do not depend on each other's order.
 */
#include "FileDrop.h"
#include "JobList.h"
#include "PermissionBitsEnforced.h"

#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <cstring>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Holds spaces, a line break and non-ASCII characters, so code that splits names at white space or
// lines, or narrows them to ASCII, would fail the comparisons.
const QString OddName = QStringLiteral("a b\nc ä♪.wav");

// Binding is what creates the socket file. The name must be shorter than sun_path, since the
// zeroed address then still ends it with a NUL: with the 108 bytes Linux has, 107 fit and 108 are
// refused. A very long temporary path therefore fails the setup.
bool makeSocket(const QString &path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    if (size_t(name.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const bool bound =
        fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    if (fd >= 0)
        ::close(fd); // the socket file stays
    return bound;
}

struct DropOutcome {
    bool enterAccepted = false;
    Qt::DropAction enterAction = Qt::IgnoreAction;
    bool moveAccepted = false;
    bool dropAccepted = false;
};

} // namespace

class TestFileDrop : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init() { m_jobs.clear(); }
    void dropAppendsNames_data();
    void dropAppendsNames();
    void oddNameKeepsItsParts();
    void folderIsOneInsertion();
    void dataWithoutFileNamesIsRefused_data();
    void dataWithoutFileNamesIsRefused();
    void unreadableFolderEndsTheDrop();

private:
    QString path(const QString &relative) const { return m_root.filePath(relative); }
    DropOutcome send(QMimeData &data);
    DropOutcome dropNames(const QStringList &relativeNames);
    QStringList entries() const;

    // Members are destroyed in reverse order, so the view goes before the model it shows, and the
    // folder tree is removed last.
    QTemporaryDir m_root;
    JobList m_jobs;
    QTableView m_view;
    FileDropTarget *m_target = nullptr;
};

void TestFileDrop::initTestCase() {
    QVERIFY(m_root.isValid());
    QDir root(m_root.path());
    for (const char *folder : {"music", "music/sub", "empty", "locked", "tracks"})
        QVERIFY(root.mkpath(QString::fromUtf8(folder)));
    for (const QString &file :
         {QStringLiteral("music/a.wav"), QStringLiteral("music/.hidden"),
          QStringLiteral("music/noext"), "music/" + OddName, QStringLiteral("music/sub/inner.wav"),
          QStringLiteral("x.wav"), QStringLiteral("y.wv"), QStringLiteral("tracks/track10.wav"),
          QStringLiteral("tracks/track2.wav"), QStringLiteral("tracks/Track1.wav"),
          QStringLiteral("tracks/a.wav"), QStringLiteral("tracks/B.wav")}) {
        QFile f(path(file));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    QVERIFY(QFile::link(path("music/sub"), path("music/link-to-sub")));
    QVERIFY(QFile::link(path("nowhere"), path("music/dangling")));
    QVERIFY(QFile::link(path("music/a.wav"), path("music/link-to-a.wav")));
    // Not audio, whatever their names say; a pipe would keep the tool waiting.
    QCOMPARE(::mkfifo(QFile::encodeName(path("music/pipe.wav")).constData(), 0600), 0);
    QVERIFY(makeSocket(path("music/socket.wav")));
    QVERIFY(QFile::link(QStringLiteral("/dev/null"), path("music/link-to-device.wav")));
    // Making a device node needs privileges, so failure here is only reported. The link to
    // /dev/null covers devices in either case, and the expected lists are the same with or without
    // this node.
    if (::mknod(QFile::encodeName(path("music/device.wav")).constData(), S_IFCHR | 0600,
                makedev(1, 3)) != 0)
        qInfo("no device file of its own in the folder: only root may make one");
    QVERIFY(QFile::link(path("music"), path("link-to-music")));
    // With no permission bits left, the folder exists but cannot be listed by an ordinary user.
    QVERIFY(QFile::setPermissions(path("locked"), {}));

    m_view.setModel(&m_jobs);
    m_target = new FileDropTarget(&m_view, m_jobs);
    m_view.resize(400, 300);
    m_view.show();
    QVERIFY(m_view.acceptDrops());
    QVERIFY(m_view.viewport()->acceptDrops());
}

void TestFileDrop::cleanupTestCase() {
    // Gives the owner access again before the temporary tree is removed.
    QFile::setPermissions(path("locked"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// All three events are sent even when the first is refused, so each answer is checked by itself.
// sendEvent returns only after the event is handled, so the caller's mime data may live on its
// stack.
DropOutcome TestFileDrop::send(QMimeData &data) {
    const QPoint at(20, 20);
    const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
    DropOutcome outcome;
    QDragEnterEvent enter(at, offered, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(m_view.viewport(), &enter);
    outcome.enterAccepted = enter.isAccepted();
    outcome.enterAction = enter.dropAction();
    QDragMoveEvent move(at, offered, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(m_view.viewport(), &move);
    outcome.moveAccepted = move.isAccepted();
    QDropEvent drop(QPointF(at), offered, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(m_view.viewport(), &drop);
    outcome.dropAccepted = drop.isAccepted();
    return outcome;
}

// Names are joined to the root as they stand, so "music/" arrives with its trailing delimiter.
DropOutcome TestFileDrop::dropNames(const QStringList &relativeNames) {
    QList<QUrl> urls;
    for (const QString &name : relativeNames)
        urls.append(QUrl::fromLocalFile(path(name)));
    QMimeData data;
    data.setUrls(urls);
    return send(data);
}

QStringList TestFileDrop::entries() const {
    QStringList paths;
    for (int row = 0; row < m_jobs.count(); ++row)
        paths.append(m_jobs.entry(row).path());
    return paths;
}

void TestFileDrop::dropAppendsNames_data() {
    QTest::addColumn<QStringList>("dropped");
    QTest::addColumn<QStringList>("expected");

    // As file managers show them, whatever order the listing had.
    const QStringList musicFiles = {"music/.hidden",  "music/" + OddName,    "music/a.wav",
                                    "music/dangling", "music/link-to-a.wav", "music/noext"};
    QStringList viaLink;
    for (const QString &file : musicFiles)
        viaLink.append(QString(file).replace("music/", "link-to-music/"));

    QTest::newRow("folder: own files only, hidden and dotless included, no subfolders, pipes, "
                  "sockets or devices")
        << QStringList{"music"} << musicFiles;
    // Plain character order would give B, Track1, a, track10, track2 instead.
    QTest::newRow("folder sorted by name: numbers as numbers, any case")
        << QStringList{"tracks"}
        << QStringList{"tracks/a.wav", "tracks/B.wav", "tracks/Track1.wav", "tracks/track2.wav",
                       "tracks/track10.wav"};
    QTest::newRow("folder and a file in it: the file twice")
        << QStringList{"music", "music/a.wav"} << musicFiles + QStringList{"music/a.wav"};
    QTest::newRow("file before its folder")
        << QStringList{"music/a.wav", "music"} << QStringList{"music/a.wav"} + musicFiles;
    // Sorting applies to what a folder expands to, not to the names dropped.
    QTest::newRow("dropped names keep their own order")
        << QStringList{"y.wv", "tracks/track10.wav", "x.wav", "tracks/track2.wav"}
        << QStringList{"y.wv", "tracks/track10.wav", "x.wav", "tracks/track2.wav"};
    // Unlike a folder that cannot be read, a path that does not exist does not stop the names
    // after it.
    QTest::newRow("missing path appended unchanged") << QStringList{"x.wav", "missing.wav", "y.wv"}
                                                     << QStringList{"x.wav", "missing.wav", "y.wv"};
    QTest::newRow("odd name dropped itself")
        << QStringList{"music/" + OddName} << QStringList{"music/" + OddName};
    QTest::newRow("empty folder adds nothing")
        << QStringList{"empty", "x.wav"} << QStringList{"x.wav"};
    QTest::newRow("folder named with a trailing delimiter") << QStringList{"music/"} << musicFiles;
    QTest::newRow("link to a folder expands under the link's name")
        << QStringList{"link-to-music"} << viaLink;
    // The kinds left out when a folder is expanded are kept when named directly.
    QTest::newRow("pipe, socket and device dropped themselves")
        << QStringList{"music/pipe.wav", "music/socket.wav", "music/link-to-device.wav"}
        << QStringList{"music/pipe.wav", "music/socket.wav", "music/link-to-device.wav"};
    QTest::newRow("no filter by extension")
        << QStringList{"y.wv", "music/noext"} << QStringList{"y.wv", "music/noext"};
}

void TestFileDrop::dropAppendsNames() {
    QFETCH(QStringList, dropped);
    QFETCH(QStringList, expected);

    const DropOutcome outcome = dropNames(dropped);
    QVERIFY(outcome.enterAccepted);
    // Move and link are offered too, but copy must be chosen, as a move could let the source
    // remove the files.
    QCOMPARE(outcome.enterAction, Qt::CopyAction);
    QVERIFY(outcome.moveAccepted);
    QVERIFY(outcome.dropAccepted);

    QStringList paths;
    for (const QString &name : std::as_const(expected))
        paths.append(path(name));
    QCOMPARE(entries(), paths);
}

void TestFileDrop::oddNameKeepsItsParts() {
    dropNames({"music/" + OddName});
    QCOMPARE(m_jobs.count(), 1);
    QCOMPARE(m_jobs.data(m_jobs.index(0, JobList::NameColumn)).toString(), OddName);
    QCOMPARE(m_jobs.data(m_jobs.index(0, JobList::FolderColumn)).toString(), path("music") + "/");
    QCOMPARE(m_jobs.data(m_jobs.index(0, JobList::StatusColumn)).toString(), QString());
}

void TestFileDrop::folderIsOneInsertion() {
    QSignalSpy inserted(&m_jobs, &QAbstractItemModel::rowsInserted);
    dropNames({"x.wav", "music", "y.wv"});
    // Three dropped names make one rowsInserted signal, not one for each name or file: x.wav, the
    // six files of music and y.wv are 8 rows.
    QCOMPARE(inserted.size(), 1);
    QCOMPARE(m_jobs.count(), 8);
}

void TestFileDrop::dataWithoutFileNamesIsRefused_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<QUrl>>("urls");

    // Text that looks like a path is still not a file name.
    QTest::newRow("text only") << QStringLiteral("/tmp/x.wav") << QList<QUrl>{};
    QTest::newRow("web address only")
        << QString() << QList<QUrl>{QUrl(QStringLiteral("https://example.org/a.wav"))};
    QTest::newRow("empty list of names") << QString() << QList<QUrl>{};
}

void TestFileDrop::dataWithoutFileNamesIsRefused() {
    QFETCH(QString, text);
    QFETCH(QList<QUrl>, urls);

    QMimeData data;
    if (!text.isEmpty())
        data.setText(text);
    data.setUrls(urls);
    QSignalSpy inserted(&m_jobs, &QAbstractItemModel::rowsInserted);
    const DropOutcome outcome = send(data);
    QVERIFY(!outcome.enterAccepted);
    QVERIFY(!outcome.moveAccepted);
    QVERIFY(!outcome.dropAccepted);
    QCOMPARE(inserted.size(), 0);
    QCOMPARE(m_jobs.count(), 0);
}

void TestFileDrop::unreadableFolderEndsTheDrop() {
    // A process that may read any folder would list the locked one despite its permissions, so the
    // test is skipped if that cannot be turned off.
    const PermissionBitsEnforced enforced;
    if (!enforced.active())
        QSKIP("cannot give up the capability to read any folder");

    const DropOutcome outcome = dropNames({"x.wav", "locked", "y.wv"});
    QVERIFY(outcome.dropAccepted);
    // What came before the unreadable folder is kept, y.wv after it is not added, and the drop
    // still counts as accepted.
    QCOMPARE(entries(), QStringList{path("x.wav")});
}

// The Q_OBJECT class is declared in a source file, so its generated moc code has to be included
// here, after the class.
QTEST_MAIN(TestFileDrop)
#include "tst_FileDrop.moc"
