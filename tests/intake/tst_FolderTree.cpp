// Folders added with and without their subfolders, as a drop, a chosen folder and the program's
// arguments add them: one table of trees, which entries come in which order from which folder,
// and what the one message of the intake says.
#include "FileDrop.h"
#include "FileIntake.h"
#include "IntakeMessage.h"
#include "JobList.h"
#include "PathIntake.h"
#include "PermissionBitsEnforced.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

using TestSupport::writeFile;

namespace {

// Holds a single quote and two double quotes in one name. Files takes it in while the constants
// are set up in the order they are written, so it has to stay above Files.
const QString QuotedName = QStringLiteral("it's \"live\".wv");

// The folders to make, then the files, then the links (link, target), below the test's root.
const QStringList Folders = {"lib/Artist A/Album 1",
                             "lib/Artist A/Album 2",
                             "lib/Artist B/Disc 2",
                             "lib/Artist B/Disc 10",
                             "lib/Artist B/Scans",
                             "loop/sub",
                             "twice/2 real",
                             "names/フォルダ 二",
                             "onlysub/A",
                             "onlysub/B",
                             "notaken/Scans",
                             "mixed/locked",
                             "order/b",
                             "order/track10",
                             "empty"};
const QStringList Files = {
    // Two albums holding the same track names, with what no mode takes beside them.
    "lib/Artist A/Album 1/01 Title.flac", "lib/Artist A/Album 1/02 Title.flac",
    "lib/Artist A/Album 1/cover.jpg", "lib/Artist A/Album 1/rip.log",
    "lib/Artist A/Album 1/Album 1.cue", "lib/Artist A/Album 2/01 Title.flac",
    "lib/Artist A/Album 2/02 Title.flac", "lib/Artist A/Album 2/folder.jpg",
    "lib/Artist B/Disc 2/01.wav", "lib/Artist B/Disc 2/booklet.pdf", "lib/Artist B/Disc 10/01.wav",
    "lib/Artist B/Scans/front.png",
    // A tree whose links lead back up, and one whose link comes before its folder.
    "loop/a.wav", "loop/sub/b.wav", "twice/2 real/c.wav",
    // Names with spaces, quotes and Japanese text.
    "names/a  b .wav", "names/" + QuotedName, "names/日本語の曲.flac", "names/フォルダ 二/曲 1.dsf",
    // Only subfolders; only files no mode takes.
    "onlysub/A/x.wav", "onlysub/B/y.wav", "notaken/cover.jpg", "notaken/notes.txt",
    "notaken/Scans/scan.png",
    // An unreadable folder between two files.
    "mixed/a.wav", "mixed/locked/b.wav", "mixed/z.wav",
    // Folders and files alike in one order, numbers as numbers.
    "order/a.wav", "order/b/x.wav", "order/B2.wav", "order/c.wav", "order/track2.wav",
    "order/Track3.wav", "order/track10/y.wav",
    // A file dropped by itself.
    "x.wav"};
// Targets are relative to the folder the link lies in: "up" in loop/sub leads with ".." to loop,
// and "1 link" leads to its neighbour "2 real".
const QList<QPair<QString, QString>> Links = {{"loop/sub/up", ".."}, {"twice/1 link", "2 real"}};

// The count 2 is fixed in the text, so it fits folders with exactly two direct subfolders: lib
// (Artist A, Artist B) and onlysub (A, B). Artist B has three, and its row spells the text out.
const QString HintOf2 = QStringLiteral("「%1」にはファイルがありません。サブフォルダ 2 "
                                       "個は、「サブフォルダも追加する」で追加できます");
// Ends with an empty line, after which the folder names follow directly, each in 「」.
const QString UnreadableHeader =
    QStringLiteral("次のフォルダを読めなかったため、その中のファイルは追加しませんでした。\n\n");

} // namespace

// One tree is built on disk before the first test and shared by all of them, so a test must leave
// it as it was. Qt Test goes by the slot names: initTestCase and cleanupTestCase run around the
// others, and adding_data supplies the rows for adding.
class TestFolderTree : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void adding_data();
    void adding();
    void messageNamesEachThingOnce();
    void chosenFolderIsAddedAsADrop();
    void argumentsFollowTheOption();

private:
    // Keeps a trailing slash as given, which lets a row drop "onlysub/" as well as "onlysub".
    QString path(const QString &relative) const { return m_root.filePath(relative); }

    // Removes the folder and its content when the test object is destroyed, as far as the
    // permissions inside allow it.
    QTemporaryDir m_root;
};

void TestFolderTree::initTestCase() {
    QVERIFY(m_root.isValid());
    for (const QString &folder : Folders)
        QVERIFY(QDir(m_root.path()).mkpath(folder));
    for (const QString &file : Files)
        writeFile(path(file), {});
    for (const auto &[link, target] : Links)
        QVERIFY(QFile::link(target, path(link)));
    // Leaves no permission bit set, so a user without special rights can neither list nor enter
    // the folder. It has to come after the loop over Files, which still writes b.wav into it.
    QVERIFY(QFile::setPermissions(path("mixed/locked"), {}));
}

// Gives the owner access again, since otherwise b.wav could not be deleted from the locked folder
// when m_root removes the tree.
void TestFolderTree::cleanupTestCase() {
    QFile::setPermissions(path("mixed/locked"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Values go into a row in the order of the columns and must have the column's type, so a row
// without entries still passes QStringList{}.
void TestFolderTree::adding_data() {
    QTest::addColumn<QStringList>("dropped");
    QTest::addColumn<bool>("subfolders");
    QTest::addColumn<QStringList>("entries");  // each as "path < folder it was added from"
    QTest::addColumn<QString>("message");      // with %1 for the root, without its delimiter
    QTest::addColumn<bool>("needsUnreadable"); // a folder that the test's user cannot read

    // Builds the expected lines: from("loop/", {"loop/a.wav"}) gives "loop/a.wav < loop/". The
    // folder carries its closing slash, as addedFrom does, and "" means the root itself. An empty
    // list of files gives no line at all.
    const auto from = [](const QString &folder, const QStringList &files) {
        QStringList entries;
        for (const QString &file : files)
            entries << file + " < " + folder;
        return entries;
    };
    const QString rootHint = HintOf2.arg(QStringLiteral("lib"));

    QTest::newRow("library, own files: nothing, told of its subfolders")
        << QStringList{"lib"} << false << QStringList{} << rootHint << false;
    // The folder noted with each track is the dropped one, lib/, and not the album it lies in.
    // Disc 2 comes before Disc 10 because numbers in names compare by value.
    QTest::newRow("library, subfolders: the tracks of both artists, same names both kept")
        << QStringList{"lib"} << true
        << from("lib/", {"lib/Artist A/Album 1/01 Title.flac", "lib/Artist A/Album 1/02 Title.flac",
                         "lib/Artist A/Album 2/01 Title.flac", "lib/Artist A/Album 2/02 Title.flac",
                         "lib/Artist B/Disc 2/01.wav", "lib/Artist B/Disc 10/01.wav"})
        << QString() << false;
    // At this depth there is no choice by file type: the cue sheet, the picture and the log come
    // along, sorted among the tracks without regard to case.
    QTest::newRow("album, own files: every file, as before")
        << QStringList{"lib/Artist A/Album 1"} << false
        << from("lib/Artist A/Album 1/",
                {"lib/Artist A/Album 1/01 Title.flac", "lib/Artist A/Album 1/02 Title.flac",
                 "lib/Artist A/Album 1/Album 1.cue", "lib/Artist A/Album 1/cover.jpg",
                 "lib/Artist A/Album 1/rip.log"})
        << QString() << false;
    QTest::newRow("album, subfolders: the tracks only")
        << QStringList{"lib/Artist A/Album 1"} << true
        << from("lib/Artist A/Album 1/",
                {"lib/Artist A/Album 1/01 Title.flac", "lib/Artist A/Album 1/02 Title.flac"})
        << QString() << false;
    QTest::newRow("links back up: each folder entered once")
        << QStringList{"loop"} << true << from("loop/", {"loop/a.wav", "loop/sub/b.wav"})
        << QString() << false;
    // "1 link" sorts before "2 real" and leads to the same folder. The first way in counts, so
    // c.wav carries the link's name in its path, and "2 real" is then passed over as already
    // entered.
    QTest::newRow("a link before its folder: the folder once, under the link's name")
        << QStringList{"twice"} << true << from("twice/", {"twice/1 link/c.wav"}) << QString()
        << false;
    QTest::newRow("links, own files: no file")
        << QStringList{"loop"} << false << from("loop/", {"loop/a.wav"}) << QString() << false;
    QTest::newRow("spaces, quotes and Japanese text, subfolders")
        << QStringList{"names"} << true
        << from("names/", {"names/a  b .wav", "names/" + QuotedName, "names/フォルダ 二/曲 1.dsf",
                           "names/日本語の曲.flac"})
        << QString() << false;
    QTest::newRow("only subfolders, own files: nothing, told so")
        << QStringList{"onlysub"} << false << QStringList{} << HintOf2.arg("onlysub") << false;
    QTest::newRow("only subfolders, subfolders")
        << QStringList{"onlysub/"} << true
        << from("onlysub/", {"onlysub/A/x.wav", "onlysub/B/y.wav"}) << QString() << false;
    QTest::newRow("files no mode takes, own files: added, as before")
        << QStringList{"notaken"} << false
        << from("notaken/", {"notaken/cover.jpg", "notaken/notes.txt"}) << QString() << false;
    // Nothing is added and nothing is said either: the hint about subfolders belongs to the
    // own-files depth, where it offers something the user has not yet tried.
    QTest::newRow("files no mode takes, subfolders: none")
        << QStringList{"notaken"} << true << QStringList{} << QString() << false;
    // Plain character order would put B2.wav and Track3.wav first and track10 before track2.wav.
    // Here case does not count, 2 < 3 < 10, and the folders b and track10 take their places among
    // the files.
    QTest::newRow("folders and files alike, numbers as numbers")
        << QStringList{"order"} << true
        << from("order/", {"order/a.wav", "order/b/x.wav", "order/B2.wav", "order/c.wav",
                           "order/track2.wav", "order/Track3.wav", "order/track10/y.wav"})
        << QString() << false;
    QTest::newRow("unreadable subfolder: passed over and named")
        << QStringList{"mixed"} << true << from("mixed/", {"mixed/a.wav", "mixed/z.wav"})
        << UnreadableHeader + "「%1/mixed/locked」" << true;
    // The locked folder is never opened at this depth, so it is not reported. The row still asks
    // for an unreadable folder, because with a readable one it would show nothing about that.
    QTest::newRow("unreadable subfolder, own files: not looked into")
        << QStringList{"mixed"} << false << from("mixed/", {"mixed/a.wav", "mixed/z.wav"})
        << QString() << true;
    QTest::newRow("unreadable folder dropped, subfolders: the drop goes on")
        << QStringList{"mixed/locked", "x.wav"} << true << from("", {"x.wav"})
        << UnreadableHeader + "「%1/mixed/locked」" << true;
    // The entries keep the order of the drop. The folder "empty" gives neither an entry nor a line
    // in the message, having no subfolder to offer. Artist B counts three subfolders, since Scans
    // counts although it holds just a picture. The two hints share one message, a line each.
    QTest::newRow("several names: each folder's own, files by themselves, one message")
        << QStringList{"lib/Artist B", "x.wav", "onlysub", "empty", "lib/Artist A/Album 2/"}
        << false
        << from("lib/Artist B/", {}) + from("", {"x.wav"}) +
               from("lib/Artist A/Album 2/",
                    {"lib/Artist A/Album 2/01 Title.flac", "lib/Artist A/Album 2/02 Title.flac",
                     "lib/Artist A/Album 2/folder.jpg"})
        << "「Artist B」にはファイルがありません。サブフォルダ 3 "
           "個は、「サブフォルダも追加する」で追加できます\n" +
               HintOf2.arg("onlysub")
        << false;
    QTest::newRow("several names, subfolders")
        << QStringList{"lib/Artist B", "x.wav", "onlysub"} << true
        << from("lib/Artist B/", {"lib/Artist B/Disc 2/01.wav", "lib/Artist B/Disc 10/01.wav"}) +
               from("", {"x.wav"}) + from("onlysub/", {"onlysub/A/x.wav", "onlysub/B/y.wav"})
        << QString() << false;
}

void TestFolderTree::adding() {
    QFETCH(QStringList, dropped);
    QFETCH(bool, subfolders);
    QFETCH(QStringList, entries);
    QFETCH(QString, message);
    QFETCH(bool, needsUnreadable);

    // Being an optional, the guard exists just in the rows that need it and can be ended early by
    // reset(), before the results are compared. Where the permission bits cannot be made to count,
    // as may happen for root, the row is skipped, as its expectation could not hold.
    std::optional<PermissionBitsEnforced> enforced;
    if (needsUnreadable) {
        enforced.emplace();
        if (!enforced->active())
            QSKIP("cannot give up the capability to read any folder, so none is unreadable");
    }
    QStringList names;
    for (const QString &name : std::as_const(dropped))
        names << path(name);
    JobList jobs;
    const IntakeReport report = appendDroppedNames(
        names, jobs, subfolders ? FolderDepth::WholeTree : FolderDepth::OwnFiles);
    enforced.reset();

    QStringList added;
    for (int row = 0; row < jobs.count(); ++row) {
        const JobEntry &entry = jobs.entry(row);
        // The cuts below rely on this prefix: with the root "/tmp/t", mid(7) turns
        // "/tmp/t/loop/a.wav" into "loop/a.wav" and the folder "/tmp/t/" into "".
        QVERIFY(entry.addedFrom.startsWith(m_root.path() + "/"));
        added << entry.path().mid(m_root.path().size() + 1) + " < " +
                     entry.addedFrom.mid(m_root.path().size() + 1);
    }
    // A file by itself stands for its own folder, here the root.
    QCOMPARE(added, entries);
    // The root is known at run time, so rows about unreadable folders leave %1 open for it. The
    // hints have had theirs filled in already, and arg() on a text without a placeholder would
    // print a warning.
    QCOMPARE(intakeMessage(report), message.contains("%1") ? message.arg(m_root.path()) : message);
}

// Missing paths, unreadable folders and folders with only subfolders in one message, in that
// order, each named once however often it was met.
void TestFolderTree::messageNamesEachThingOnce() {
    // The report is filled by hand, so no file is touched. Each list holds a repeated item; an
    // empty name still gets its own 「」. Groups are parted by an empty line, items by a line break,
    // and the text ends without one.
    IntakeReport report;
    report.missing = {"gone.wav", "", "gone.wav"};
    report.unreadable = {"/a/locked", "/a/locked"};
    report.onlySubfolders = {{"Music", 12}, {"Music", 12}, {"CD", 1}};
    QCOMPARE(intakeMessage(report),
             QStringLiteral("次のファイルまたはフォルダが見つからないため、追加しませんでした。\n\n"
                            "「gone.wav」\n「」\n\n") +
                 UnreadableHeader +
                 "「/a/locked」\n\n"
                 "「Music」にはファイルがありません。サブフォルダ 12 "
                 "個は、「サブフォルダも追加する」で追加できます\n"
                 "「CD」にはファイルがありません。サブフォルダ 1 "
                 "個は、「サブフォルダも追加する」で追加できます");
    QVERIFY(IntakeReport{}.isEmpty());
    QCOMPARE(intakeMessage({}), QString());
}

// AddFolderButton's chooser: the chosen folder is added as a drop of it, and the next choice
// starts there; a cancelled choice adds nothing and is remembered as nothing.
void TestFolderTree::chosenFolderIsAddedAsADrop() {
    QStringList startedAt;
    QString answer = path("onlysub");
    // Stands in for the system's folder chooser. It captures by reference, so changing answer
    // changes what the next call returns, and startedAt collects the folder each call was told to
    // start in.
    AddFolderDialog dialog([&](QWidget *, const QString &start) {
        startedAt << start;
        return answer;
    });
    JobList jobs;
    const IntakeReport hint = dialog.addFolder(nullptr, FolderDepth::OwnFiles, jobs);
    QCOMPARE(jobs.count(), 0);
    QCOMPARE(intakeMessage(hint), HintOf2.arg("onlysub"));
    // The chooser's answer has no closing slash; the remembered folder has one.
    QCOMPARE(dialog.folder(), path("onlysub") + "/");

    const IntakeReport none = dialog.addFolder(nullptr, FolderDepth::WholeTree, jobs);
    QVERIFY(none.isEmpty());
    QCOMPARE(jobs.count(), 2);
    QCOMPARE(jobs.entry(1).path(), path("onlysub/B/y.wav"));
    QCOMPARE(jobs.entry(1).addedFrom, path("onlysub") + "/");

    // An empty answer is what a cancelled chooser gives. The list stays at two entries, and the
    // remembered folder survives.
    answer.clear();
    QVERIFY(dialog.addFolder(nullptr, FolderDepth::WholeTree, jobs).isEmpty());
    QCOMPARE(jobs.count(), 2);
    QCOMPARE(dialog.folder(), path("onlysub") + "/");
    QCOMPARE(startedAt,
             (QStringList{QDir::homePath(), path("onlysub") + "/", path("onlysub") + "/"}));
}

// `sorvane FOLDER` and the desktop entry: the paths as a drop of them, with what does not exist
// named in the same message.
void TestFolderTree::argumentsFollowTheOption() {
    JobList jobs;
    // Relative arguments are resolved against the working folder, which belongs to the whole
    // process. It is put back right after each call, so that a failing check further down cannot
    // leave the other tests in the wrong folder.
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_root.path()));
    const IntakeReport report =
        appendArgumentPaths({"onlysub", "gone.wav", "x.wav"}, jobs, FolderDepth::WholeTree);
    QVERIFY(QDir::setCurrent(previous));
    QStringList added;
    for (int row = 0; row < jobs.count(); ++row)
        added << jobs.entry(row).path();
    // Entries come out with absolute paths although the arguments were relative, while a missing
    // name is reported just as it was typed.
    QCOMPARE(added, (QStringList{path("onlysub/A/x.wav"), path("onlysub/B/y.wav"), path("x.wav")}));
    QCOMPARE(report.missing, QStringList{"gone.wav"});
    QVERIFY(report.onlySubfolders.isEmpty());

    // A fresh list, so that a count of 0 shows that this call added nothing.
    JobList ownFiles;
    QVERIFY(QDir::setCurrent(m_root.path()));
    const IntakeReport hint = appendArgumentPaths({"onlysub"}, ownFiles, FolderDepth::OwnFiles);
    QVERIFY(QDir::setCurrent(previous));
    QCOMPARE(ownFiles.count(), 0);
    QCOMPARE(intakeMessage(hint), HintOf2.arg("onlysub"));
}

// Starts the tests with an application object. The moc file has to be included below because the
// class with Q_OBJECT is declared in this source and not in a header.
QTEST_MAIN(TestFolderTree)
#include "tst_FolderTree.moc"
