// The program's arguments reach the window's list as a drop of them would. The application
// object is created from a command line like the program's own, so that Qt's option parsing
// meets it exactly as it does in the program.
#include "Application.h"
#include "JobList.h"
#include "Main.h"
#include "MessageBoxAnswer.h"
#include "ProgramArguments.h"
#include "TemporaryConfig.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>

#include <vector>

namespace {

// The fixed start of the message text. The tests append one bracketed line for each missing path
// to it.
const QString MissingHeader =
    QStringLiteral("次のファイルまたはフォルダが見つからないため、追加しませんでした。\n\n");

// The program's command line: Qt's options and paths before "--", paths after it, among them
// names that Qt would take for its own options.
const QList<QByteArray> StartArguments = {"-style",      "fusion",  "a.wav",      "-x.wav",
                                          "missing.wav", "--",      "-reverse",   "music",
                                          "--",          "b c.wav", "missing.wav"};

// The folder the program starts in, with the files the command line names.
bool makeStartFolder(const QString &path) {
    // mkpath creates parent folders too, so "music/sub" also makes "music".
    QDir root(path);
    for (const char *folder : {"music/sub", "empty"}) {
        if (!root.mkpath(QString::fromUtf8(folder)))
            return false;
    }
    // Opening for writing is enough to create each file, so they all stay empty. The four files
    // directly in "music" are made in the reverse of the order MusicFiles expects, in which take9
    // comes before Take10. The one in "music/sub" is not expected there, because adding a folder
    // does not descend into its subfolders.
    for (const char *file :
         {"a.wav", "-x.wav", "-reverse", "b c.wav", "music/two.wav", "music/Take10.wav",
          "music/take9.wav", "music/one.wav", "music/sub/inner.wav"}) {
        QFile f(root.filePath(QString::fromUtf8(file)));
        if (!f.open(QIODevice::WriteOnly))
            return false;
    }
    // "nowhere" is never created, so "dangling" is a link without a target.
    return QFile::link(root.filePath(QStringLiteral("nowhere")),
                       root.filePath(QStringLiteral("dangling"))) &&
           QFile::link(root.filePath(QStringLiteral("music/sub")),
                       root.filePath(QStringLiteral("to-sub")));
}

// The files of the folder "music" as file managers show them.
const QStringList MusicFiles = {"music/one.wav", "music/take9.wav", "music/Take10.wav",
                                "music/two.wav"};

} // namespace

// Qt Test runs the private slots in the order of their declaration. All of them share one window,
// created in initTestCase, and the list is emptied before each test function and each data row.
class TestProgramArguments : public QObject {
    Q_OBJECT
public:
    TestProgramArguments(const QString &startFolder, const QStringList &paths)
        : m_folder(startFolder), m_paths(paths) {}

private slots:
    void initTestCase();
    void init() { m_window->jobList()->clear(); }
    void cleanupTestCase() { m_window.reset(); }
    void qtTakesItsOptionsBeforeTheSeparatorOnly();
    void argumentsReachTheList();
    void appendPaths_data();
    void appendPaths();

private:
    QString path(const QString &relative) const { return m_folder + QLatin1Char('/') + relative; }
    void checkEntries(const QList<QStringList> &groups) const;

    QString m_folder;
    QStringList m_paths;
    // Declared before m_window, so it exists before the window is created and outlives it.
    TemporaryConfig m_config;
    std::unique_ptr<TSorvaneMain> m_window;
};

void TestProgramArguments::initTestCase() {
    m_window = std::make_unique<TSorvaneMain>();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

// Compares the whole list, in order, with the groups laid end to end as absolute paths. The
// grouping itself is not checked here. A failed QCOMPARE returns from this helper only, so the
// calling test goes on.
void TestProgramArguments::checkEntries(const QList<QStringList> &groups) const {
    const JobList &jobs = *m_window->jobList();
    QStringList entries;
    for (int row = 0; row < jobs.count(); ++row)
        entries.append(jobs.entry(row).path());
    QStringList expected;
    for (const QStringList &group : groups) {
        for (const QString &name : group)
            expected.append(path(name));
    }
    QCOMPARE(entries, expected);
}

void TestProgramArguments::qtTakesItsOptionsBeforeTheSeparatorOnly() {
    // "-style fusion" is gone, while "-x.wav" stays because Qt does not know it as an option. Only
    // the first "--" is the separator; the second is a path like any other.
    QCOMPARE(m_paths, (QStringList{"a.wav", "-x.wav", "missing.wav", "-reverse", "music", "--",
                                   "b c.wav", "missing.wav"}));
    QCOMPARE(QApplication::style()->name().toLower(), QStringLiteral("fusion"));
    // "-reverse" would switch Qt to a right-to-left layout if it were taken as an option.
    QCOMPARE(QGuiApplication::layoutDirection(), Qt::LeftToRight);
}

void TestProgramArguments::argumentsReachTheList() {
    // Must exist before appendPaths, because the message box comes up during that call.
    MessageBoxAnswer answer(QMessageBox::Ok);
    m_window->appendPaths(m_paths);

    // Eight paths go in and eight entries come out: "music" gives four, and "missing.wav", given
    // twice, and "--" give none.
    checkEntries({{"a.wav"}, {"-x.wav"}, {"-reverse"}, MusicFiles, {"b c.wav"}});
    QVERIFY(m_window->findChild<QPushButton *>(QStringLiteral("ExecButton"))->isEnabled());
    QVERIFY(answer.seen);
    QCOMPARE(answer.text, MissingHeader + QStringLiteral("「missing.wav」\n「--」"));
    QCOMPARE(answer.title, QStringLiteral("Sorvane"));
    QCOMPARE(answer.icon, QMessageBox::Warning);
    QCOMPARE(answer.parent.data(), m_window.get());
}

void TestProgramArguments::appendPaths_data() {
    QTest::addColumn<QStringList>("paths");
    // One inner list for each path that adds entries, holding the files it adds.
    QTest::addColumn<QList<QStringList>>("groups");
    QTest::addColumn<QStringList>("missing");

    QTest::newRow("no paths: nothing happens")
        << QStringList{} << QList<QStringList>{} << QStringList{};
    QTest::newRow("absolute path")
        << QStringList{path("a.wav")} << QList<QStringList>{{"a.wav"}} << QStringList{};
    QTest::newRow("folder named with a trailing delimiter")
        << QStringList{"music/"} << QList<QStringList>{MusicFiles} << QStringList{};
    QTest::newRow("empty folder adds nothing and is no error")
        << QStringList{"empty"} << QList<QStringList>{} << QStringList{};
    QTest::newRow("a file twice, as a drop would")
        << QStringList{"a.wav", "a.wav"} << QList<QStringList>{{"a.wav"}, {"a.wav"}}
        << QStringList{};
    // Taking out "to-sub/.." would name a.wav's folder, where no one.wav lies.
    QTest::newRow("a path through a link and up, kept as given")
        << QStringList{"to-sub/../one.wav"} << QList<QStringList>{{"to-sub/../one.wav"}}
        << QStringList{};
    // "gone.wav" is given twice but reported once, unlike existing files, which are added each
    // time. A link whose target does not exist counts as missing.
    QTest::newRow("each missing path named once, in order")
        << QStringList{"gone.wav", "a.wav", "gone.wav", "also gone", "dangling", ""}
        << QList<QStringList>{{"a.wav"}} << QStringList{"gone.wav", "also gone", "dangling", ""};
}

void TestProgramArguments::appendPaths() {
    QFETCH(QStringList, paths);
    QFETCH(QList<QStringList>, groups);
    QFETCH(QStringList, missing);

    QSignalSpy inserted(m_window->jobList(), &QAbstractItemModel::rowsInserted);
    MessageBoxAnswer answer(QMessageBox::Ok);
    m_window->appendPaths(paths);

    checkEntries(groups);
    // All paths of one call are inserted in a single step: "a.wav" given twice makes two groups
    // but one rowsInserted signal. With nothing to add there must be no signal.
    QCOMPARE(inserted.size(), groups.isEmpty() ? 0 : 1);
    QCOMPARE(answer.seen, !missing.isEmpty());
    if (answer.seen) {
        QStringList lines;
        for (const QString &name : std::as_const(missing))
            lines.append(QStringLiteral("「%1」").arg(name));
        QCOMPARE(answer.text, MissingHeader + lines.join(QLatin1Char('\n')));
    }
}

int main(int argc, char *argv[]) {
    QTemporaryDir startFolder;
    // The relative paths of the command line are resolved against the current folder, so it is set
    // before the application and the window exist.
    if (!startFolder.isValid() || !makeStartFolder(startFolder.path()) ||
        !QDir::setCurrent(startFolder.path()))
        qFatal("cannot make the start folder");

    std::vector<QByteArray> storage = {QByteArray(argv[0])};
    storage.insert(storage.end(), StartArguments.begin(), StartArguments.end());
    std::vector<char *> programArgv;
    // The loop goes by reference because the pointers must lead into storage itself. data() also
    // detaches each array from StartArguments, giving writable text as a real argv has.
    for (QByteArray &argument : storage)
        programArgv.push_back(argument.data());
    // argv ends with a null pointer that argc does not count: argc is 12 here, the program name
    // and eleven arguments.
    programArgv.push_back(nullptr);

    // The order matters: Qt removes the options it recognises from the array while the application
    // is constructed, so the paths are read from the same array only afterwards.
    ProgramArguments arguments(int(storage.size()), programArgv.data());
    SorvaneApplication app(arguments.applicationArgc(), programArgv.data());
    // currentPath is used rather than startFolder.path(), as the two can be spelled differently
    // when the temporary folder is reached through a link.
    TestProgramArguments test(QDir::currentPath(), arguments.paths(programArgv.data()));
    // Qt Test gets the real command line, so its own options still work and do not mix with the
    // made-up one.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_ProgramArguments.moc"
