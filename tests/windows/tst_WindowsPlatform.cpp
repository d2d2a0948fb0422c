// The Windows layer against the real system (under Wine on the build machine): command lines
// with Windows paths and the C runtime's reading of them, the folder listing, the joined
// self-extractor, the break, the tools' output, the settings file's place.
#include "ChildProcess.h"
#include "CodecTools.h"
#include "CommandLines.h"
#include "FileJoin.h"
#include "FileNameOrder.h"
#include "FolderFiles.h"
#include "FolderListing.h"
#include "JobList.h"
#include "Modes.h"
#include "Platform.h"
#include "SettingsFile.h"
#include "SettingsLocation.h"
#include "WindowsSettingsLocation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "TestSupport.h"
#include "Wine.h"

using TestSupport::waitUntil;

namespace {

const QString TestTool = QStringLiteral(WINDOWS_TEST_TOOL);

QString native(const QString &path) {
    return QDir::toNativeSeparators(path);
}

bool writeFile(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray readFile(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// A child run to its end, with what it printed and how it ended.
struct Run {
    QStringList lines;
    QString end;
    quint32 exitCode = 0;
};

Run runToEnd(const Command &command, const std::optional<Command> &feeder = std::nullopt) {
    Run run;
    ChildProcess child;
    child.setCommand(command, feeder);
    QObject::connect(&child, &ChildProcess::read, [&run](const QString &line, bool finished) {
        if (finished)
            run.lines << line;
    });
    bool ended = false;
    QObject::connect(&child, &ChildProcess::terminated, [&](quint32 code) {
        run.exitCode = code;
        ended = true;
    });
    QString error;
    if (!child.run(&error))
        qFatal("cannot start %s: %s", qPrintable(command.program), qPrintable(error));
    if (!waitUntil([&ended] { return ended; }, 120000))
        qFatal("%s did not end", qPrintable(command.program));
    run.end = child.endDescription();
    return run;
}

} // namespace

class TestWindowsPlatform : public QObject {
    Q_OBJECT
private slots:
    void commandLinesWithWindowsPaths_data();
    void commandLinesWithWindowsPaths();
    void argumentsReachTheToolUnchanged_data();
    void argumentsReachTheToolUnchanged();
    void toolOutputWithNonAsciiNames();
    void commandsShownWithTheSystemsSeparators_data();
    void commandsShownWithTheSystemsSeparators();
    void entryPathsInTheSystemsForm_data();
    void entryPathsInTheSystemsForm();
    void folderListingTellsFilesFromFolders();
    void folderListingOfMissingFolderFails();
    void folderIdentityTellsFoldersApart();
    void treeWalkedWithWindowsPaths();
    void joinMakesTheWholeFileOrNothing();
    void breakReachesOnlyItsTool();
    void feederAndToolSeeEachOthersEnd_data();
    void feederAndToolSeeEachOthersEnd();
    void settingsFileBesideTheProgram();
    void settingsFileWhereItCanBeWritten_data();
    void settingsFileWhereItCanBeWritten();
};

void TestWindowsPlatform::commandLinesWithWindowsPaths_data() {
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("typedFolder");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QStringList>("expected"); // program and arguments
    const QString compressor = QStringLiteral(R"(C:\Program Files\Sorvane\WavPack.exe)");
    const QString unpacker = QStringLiteral(R"(C:\Program Files\Sorvane\wvunpack.exe)");

    QTest::newRow("lossless beside the source")
        << int(LosslessTab) << ""
        << R"(D:\音楽\a b.wav)" << QStringList{compressor, "-t", "-y", R"(D:\音楽\a b.wav)"};
    QTest::newRow("lossless into a folder without its delimiter")
        << int(LosslessTab) << R"(E:\out put)"
        << R"(D:\m\x.WAV)"
        << QStringList{compressor, "-t", "-y", R"(D:\m\x.WAV)", "-o", R"(E:\out put\)"};
    QTest::newRow("lossless into a drive's root")
        << int(LosslessTab) << R"(E:\)"
        << R"(\\server\share\x.wav)"
        << QStringList{compressor, "-t", "-y", R"(\\server\share\x.wav)", "-o", R"(E:\)"};
    QTest::newRow("unpack, folder quoted by the user")
        << int(UnpackTab) << R"("E:\o u t")"
        << R"(D:\m\x.wv)" << QStringList{unpacker, "-t", "-y", R"(D:\m\x.wv)", "-o", R"(E:\o u t)"};
    QTest::newRow("wrong extension") << int(UnpackTab) << ""
                                     << R"(D:\m\x.wav)" << QStringList{"<skip>"};
}

void TestWindowsPlatform::commandLinesWithWindowsPaths() {
    QFETCH(int, tab);
    QFETCH(QString, typedFolder);
    QFETCH(QString, input);
    QFETCH(QStringList, expected);
    BatchOptions settings;
    const QString folder = QStringLiteral(R"(C:\Program Files\Sorvane\)");
    const ToolPaths tools{folder + Platform::compressorFileName(),
                          folder + Platform::unpackerFileName(),
                          folder + Platform::selfExtractorStubFileName()};
    settings.activeTab = ModeTab(tab);
    settings.lossless.outputFolder = typedFolder;
    settings.unpack.outputFolder = typedFolder;
    const Mode *mode = modeOfTab(tab);
    const std::optional<Command> command =
        TestSupport::plannedCommand(ModeTab(tab), tools, settings, input);
    QCOMPARE(command ? QStringList{command->program} + command->arguments
                     : QStringList{QStringLiteral("<skip>")},
             expected);
    // The self-extractor lands beside X.wv, wherever that is.
    if (command && tab == LosslessTab) {
        const QString compressed =
            mode->outputPath(input, mode->outputFolder(settings).folder.value_or(QString()));
        const SelfExtractorFiles files = SelfExtractorFilesFor(tools, compressed);
        QCOMPARE(files.stub, QStringLiteral(R"(C:\Program Files\Sorvane\wvselfx.exe)"));
        QVERIFY(files.compressed.endsWith(QStringLiteral(".wv")));
        QCOMPARE(files.target.chopped(4), files.compressed.chopped(3));
        QVERIFY(!SelfExtractorCmd(tools, compressed, true));
        QVERIFY(!SelfExtractorCmd(tools, compressed, false));
    }
}

void TestWindowsPlatform::argumentsReachTheToolUnchanged_data() {
    QTest::addColumn<QString>("word");
    const char *words[] = {"plain",
                           "with space",
                           "say \"hi\"",
                           R"(back\slash)",
                           R"(ends\)",
                           R"(ends\\)",
                           "\"",
                           "",
                           "-dash",
                           "tab\there",
                           "%PATH%",
                           "a&b|c^d<e>(f)",
                           "日本語 ó",
                           R"("quoted\")",
                           "\\\\server\\x y\\"};
    for (const char *word : words)
        QTest::newRow(word) << QString::fromUtf8(word);
}

// Qt quotes each argument into one command line and the tool's C runtime splits it again: the
// word that arrives must be the word that was sent.
void TestWindowsPlatform::argumentsReachTheToolUnchanged() {
    QFETCH(QString, word);
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("args"));
    const Run run = runToEnd({TestTool, {QStringLiteral("args"), native(out), word}});
    QCOMPARE(run.exitCode, 0u);
    QByteArray arrived = readFile(out);
    QVERIFY(arrived.endsWith('\0'));
    arrived.chop(1);
    QCOMPARE(QString::fromUtf8(arrived), word);
}

// WavPack's tools write file names into a pipe as UTF-8, whatever the code page.
void TestWindowsPlatform::toolOutputWithNonAsciiNames() {
    QTemporaryDir dir;
    const QString wav = dir.filePath(QStringLiteral("日本語 ó ü.wav"));
    TestSupport::writeWav(wav, 0.5);
    const ToolPaths tools = ToolPaths::locate(ProgramDir());
    const Run run = runToEnd({tools.compressor, {QStringLiteral("-y"), native(wav)}});
    QCOMPARE(run.exitCode, 0u);
    QVERIFY2(run.lines.filter(QStringLiteral("日本語 ó ü.wv")).size() >= 1,
             qPrintable(run.lines.join(QLatin1Char('\n'))));
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("日本語 ó ü.wv"))));
}

// However a path arrives (the open dialog answers with "/"), the entry shows the system's form.
void TestWindowsPlatform::commandsShownWithTheSystemsSeparators_data() {
    QTest::addColumn<Command>("command");
    QTest::addColumn<QString>("shown");
    QTest::newRow("program beside the window's")
        << Command{QStringLiteral("Z:/opt/Sorvane\\flac.exe"),
                   {"-d", "-c", "-s", "-"},
                   QStringLiteral("Z:/音楽/a b.flac")}
        << R"(Z:\opt\Sorvane\flac.exe -d -c -s - < "Z:\音楽\a b.flac")";
    QTest::newRow("paths among other words")
        << Command{QStringLiteral("C:/Program Files/Sorvane/WavPack.exe"),
                   {"-w", "Title=AC/DC", "-y", "D:/音楽/x.wav", "-o", "E:/out/"}}
        << R"("C:\Program Files\Sorvane\WavPack.exe" -w Title=AC/DC -y D:\音楽\x.wav -o E:\out\)";
    QTest::newRow("shared folder")
        << Command{QStringLiteral("wvunpack.exe"), {"-y", "//server/share/x.wv"}}
        << R"(wvunpack.exe -y \\server\share\x.wv)";
    QTest::newRow("the tool that removes its output on a break")
        << Platform::removingOutputOnBreak(
               {QStringLiteral("Z:/opt/Sorvane\\flac.exe"), {"-s", "-o", "D:/m/x.flac", "-"}},
               QStringLiteral("D:/m/x.flac"))
        << R"(Z:\opt\Sorvane\flac.exe -s -o D:\m\x.flac -)";
}

// What the log shows; what runs keeps the words as they are.
void TestWindowsPlatform::commandsShownWithTheSystemsSeparators() {
    QFETCH(Command, command);
    QFETCH(QString, shown);
    QCOMPARE(command.displayText(), shown);
}

void TestWindowsPlatform::entryPathsInTheSystemsForm_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("name");
    QTest::newRow("the dialog's answer") << "C:/a/b.wav"
                                         << R"(C:\a\)"
                                         << "b.wav";
    QTest::newRow("the system's form") << R"(C:\a\b.wav)"
                                       << R"(C:\a\)"
                                       << "b.wav";
    QTest::newRow("both delimiters") << R"(C:/a\c d/冬の歌 02.aif)"
                                     << R"(C:\a\c d\)"
                                     << "冬の歌 02.aif";
    QTest::newRow("a network share") << "//server/share/b.wav"
                                     << R"(\\server\share\)"
                                     << "b.wav";
    QTest::newRow("a network share, the system's form") << R"(\\server\share\b.wav)"
                                                        << R"(\\server\share\)"
                                                        << "b.wav";
    QTest::newRow("a root") << "C:/b.wav"
                            << R"(C:\)"
                            << "b.wav";
}

void TestWindowsPlatform::entryPathsInTheSystemsForm() {
    QFETCH(QString, path);
    JobList jobs;
    jobs.append(path);
    QTEST(jobs.entry(0).folder, "folder");
    QTEST(jobs.entry(0).name, "name");
    QCOMPARE(jobs.entry(0).path(), QString(jobs.entry(0).folder + jobs.entry(0).name));
}

void TestWindowsPlatform::folderListingTellsFilesFromFolders() {
    QTemporaryDir dir;
    const QStringList files = {QStringLiteral("a.wav"), QStringLiteral("日本語.wv"),
                               QStringLiteral("no dot"), QStringLiteral(".hidden")};
    for (const QString &name : files)
        QVERIFY(writeFile(dir.filePath(name), "x"));
    for (const char *folder : {"sub.wav", "フォルダ"})
        QVERIFY(QDir(dir.path()).mkdir(QString::fromUtf8(folder)));
    QVERIFY(writeFile(dir.filePath(QStringLiteral("sub.wav/inner.wav")), "x"));

    FolderContents listed;
    QVERIFY(listFolder(native(dir.path()), listed));
    listed.files.sort();
    QStringList expected = files;
    expected.sort();
    QCOMPARE(listed.files, expected);
    listed.folders.sort();
    QCOMPARE(listed.folders, (QStringList{QStringLiteral("sub.wav"), QStringLiteral("フォルダ")}));
    // With or without the delimiter at the end.
    FolderContents again;
    QVERIFY(listFolder(native(dir.path()) + QLatin1Char('\\'), again));
    QCOMPARE(again.files.size(), files.size());
    QCOMPARE(again.folders.size(), 2);
}

void TestWindowsPlatform::folderListingOfMissingFolderFails() {
    QTemporaryDir dir;
    FolderContents listed;
    QVERIFY(!listFolder(native(dir.filePath(QStringLiteral("gone"))), listed));
    QVERIFY(listed.files.isEmpty());
    QVERIFY(listed.folders.isEmpty());
}

// One folder by any of its names, which a tree's walk enters once.
void TestWindowsPlatform::folderIdentityTellsFoldersApart() {
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("曲")));
    const QByteArray identity = folderIdentity(native(dir.path()));
    QVERIFY(!identity.isEmpty());
    QCOMPARE(folderIdentity(native(dir.path()) + QLatin1Char('\\')), identity);
    QCOMPARE(folderIdentity(dir.path()), identity);
    QCOMPARE(folderIdentity(native(dir.filePath(QStringLiteral("曲"))) + QStringLiteral("\\..")),
             identity);
    const QByteArray sub = folderIdentity(native(dir.filePath(QStringLiteral("曲"))));
    QVERIFY(!sub.isEmpty());
    QVERIFY(sub != identity);
    QVERIFY(folderIdentity(native(dir.filePath(QStringLiteral("gone")))).isEmpty());
}

void TestWindowsPlatform::treeWalkedWithWindowsPaths() {
    QTemporaryDir dir;
    for (const char *folder : {"Album 1", "Album 2"})
        QVERIFY(QDir(dir.path()).mkdir(QString::fromUtf8(folder)));
    for (const char *file : {"Album 1/01.flac", "Album 1/cover.jpg", "Album 2/曲.wv", "z.wav"})
        QVERIFY(writeFile(dir.filePath(QString::fromUtf8(file)), "x"));
    const QString root = native(dir.path());
    const FolderFiles found = folderFiles(root, FolderDepth::WholeTree, FileManagerOrder());
    QCOMPARE(found.paths, (QStringList{root + QStringLiteral("\\Album 1\\01.flac"),
                                       root + QStringLiteral("\\Album 2\\曲.wv"),
                                       root + QStringLiteral("\\z.wav")}));
    QVERIFY(found.complete);
    JobList jobs;
    jobs.append(found.paths, root);
    QCOMPARE(jobs.entry(1).folder, root + QStringLiteral("\\Album 2\\"));
    QCOMPARE(jobs.entry(1).addedFrom, root + QLatin1Char('\\'));
}

void TestWindowsPlatform::joinMakesTheWholeFileOrNothing() {
    QTemporaryDir dir;
    const QString stub = dir.filePath(QStringLiteral("wvselfx.exe"));
    const QString wv = dir.filePath(QStringLiteral("曲 1.wv"));
    const QString exe = dir.filePath(QStringLiteral("曲 1.exe"));
    QVERIFY(writeFile(stub, "STUB"));
    QVERIFY(writeFile(wv, "wvpkDATA"));
    QString reason;
    QVERIFY2(joinFiles({native(stub), native(wv)}, native(exe), false, &reason),
             qPrintable(reason));
    QCOMPARE(readFile(exe), QByteArray("STUBwvpkDATA"));

    // An existing executable is kept unless replacing was asked for, then replaced without a
    // question.
    QVERIFY(writeFile(wv, "wvpkOTHER"));
    QVERIFY(!joinFiles({native(stub), native(wv)}, native(exe), false, &reason));
    QVERIFY2(reason.startsWith(native(exe)), qPrintable(reason));
    QCOMPARE(readFile(exe), QByteArray("STUBwvpkDATA"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 3);
    QVERIFY2(joinFiles({native(stub), native(wv)}, native(exe), true, &reason), qPrintable(reason));
    QCOMPARE(readFile(exe), QByteArray("STUBwvpkOTHER"));

    // A missing part fails, says which, and leaves the target as it was and nothing else.
    const QString missing = native(dir.filePath(QStringLiteral("none.wv")));
    QVERIFY(!joinFiles({native(stub), missing}, native(exe), true, &reason));
    QVERIFY2(reason.startsWith(missing), qPrintable(reason));
    QCOMPARE(readFile(exe), QByteArray("STUBwvpkOTHER"));
    const QString fresh = native(dir.filePath(QStringLiteral("fresh.exe")));
    QVERIFY(!joinFiles({native(stub), missing}, fresh, false, &reason));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 3);
}

// Each tool runs in a console of its own; the break reaches that console only.
void TestWindowsPlatform::breakReachesOnlyItsTool() {
    QTemporaryDir dir;
    const QString release = native(dir.filePath(QStringLiteral("release")));
    ChildProcess broken, spared;
    std::optional<quint32> brokenCode, sparedCode;
    int waiting = 0;
    for (ChildProcess *child : {&broken, &spared}) {
        child->setCommand({TestTool, {QStringLiteral("wait"), release}});
        connect(child, &ChildProcess::read, [&waiting](const QString &line, bool finished) {
            waiting += finished && line == QLatin1String("waiting");
        });
    }
    connect(&broken, &ChildProcess::terminated, [&](quint32 code) { brokenCode = code; });
    connect(&spared, &ChildProcess::terminated, [&](quint32 code) { sparedCode = code; });
    QString error;
    QVERIFY2(broken.run(&error), qPrintable(error));
    QVERIFY2(spared.run(&error), qPrintable(error));
    QVERIFY(waitUntil([&waiting] { return waiting == 2; }));
    QVERIFY2(broken.closeApplication(&error), qPrintable(error));
    QVERIFY(waitUntil([&] { return brokenCode.has_value(); }));
    QCOMPARE(*brokenCode, 3u); // the tool saw the Ctrl-C
    QVERIFY(!sparedCode);
    QCOMPARE(spared.state(), ChildProcess::State::Running);

    QVERIFY(writeFile(release, ""));
    QVERIFY(waitUntil([&] { return sparedCode.has_value(); }));
    QCOMPARE(*sparedCode, 0u);
}

void TestWindowsPlatform::feederAndToolSeeEachOthersEnd_data() {
    QTest::addColumn<int>("fed");    // bytes, more than a pipe holds
    QTest::addColumn<int>("wanted"); // bytes the tool reads at most
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<quint32>("exitCode"); // the run's: the tool's, else the feeder's
    QTest::newRow("the tool reads to the end of its input")
        << 3000000 << 4000000 << QStringList{"3000000"} << 0u;
    QTest::newRow("the tool ends before its input does")
        << 30000000 << 1000 << QStringList{"1000"} << 4u;
}

// Each end of the pipe between a feeder and its tool is held by that child alone: the tool sees
// the end of its input once the feeder has ended, the feeder a failed write once the tool has
// ended, and neither waits for ever.
void TestWindowsPlatform::feederAndToolSeeEachOthersEnd() {
    QFETCH(int, fed);
    QFETCH(int, wanted);
    const Run run = runToEnd({TestTool, {QStringLiteral("read"), QString::number(wanted)}},
                             Command{TestTool, {QStringLiteral("emit"), QString::number(fed)}});
    QTEST(run.lines, "lines");
    QTEST(run.exitCode, "exitCode");
}

// Sorvane.ini beside Sorvane.exe, read back as written, Windows paths and all; where it cannot
// be written, the save says so and reading goes on.
void TestWindowsPlatform::settingsFileBesideTheProgram() {
    const QString path = settingsFilePath();
    QCOMPARE(path,
             QCoreApplication::applicationDirPath() + QStringLiteral("/tst_windowsplatform.ini"));
    WindowSettings settings;
    settings.lossless.outputFolder = QStringLiteral(R"(D:\出力 先\)");
    settings.hybrid.extraOptions = QStringLiteral(R"(-x3 -o "E: b")");
    settings.left = -1200; // on a screen left of the main one
    settings.activeTab = UnpackTab;
    QCOMPARE(SettingsFile::save(path, settings), std::nullopt);
    QCOMPARE(SettingsFile::load(path), settings);

    if (underWine()) {
        // Wine lets its user (root here) replace a read-only file.
        QFile::remove(path);
        QSKIP("Under Wine a read-only settings file is written all the same; checked on paper: "
              "Windows refuses to replace it and the save reports its failure");
    }
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadUser));
    WindowSettings changed = settings;
    changed.height = 900;
    const std::optional<QString> failure = SettingsFile::save(path, changed);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    QCOMPARE(failure, path + QStringLiteral(" に書き込めません"));
    QCOMPARE(SettingsFile::load(path), settings);
    QFile::remove(path);
}

void TestWindowsPlatform::settingsFileWhereItCanBeWritten_data() {
    QTest::addColumn<bool>("programFolderWritable");
    QTest::addColumn<bool>("besideExists");
    QTest::addColumn<bool>("ownExists");
    QTest::addColumn<bool>("chosenBeside");
    QTest::newRow("a copy unpacked anywhere, its first start") << true << false << false << true;
    QTest::newRow("a copy unpacked anywhere, settings beside it") << true << true << false << true;
    QTest::newRow("a portable copy on a machine with settings of its own")
        << true << true << true << true;
    QTest::newRow("a writable folder, settings kept in the user's folder")
        << true << false << true << false;
    QTest::newRow("a folder that cannot be written, its first start")
        << false << false << false << false;
    QTest::newRow("a folder that cannot be written, settings kept before")
        << false << false << true << false;
}

// Beside the program where its folder can be written, else in the user's application data, and
// there read first when the file is there. Either way a save succeeds and reads back. A folder
// where no file can be made, even by Wine's user (root here, whom permissions do not stop): one
// whose name is a file's.
void TestWindowsPlatform::settingsFileWhereItCanBeWritten() {
    QFETCH(bool, programFolderWritable);
    QFETCH(bool, besideExists);
    QFETCH(bool, ownExists);
    QFETCH(bool, chosenBeside);
    QTemporaryDir dir;
    const QString programFolder = dir.filePath(QStringLiteral("プログラム"));
    const QString userFolder = dir.filePath(QStringLiteral("AppData/Roaming"));
    const QString beside = programFolder + QStringLiteral("/Sorvane.ini");
    const QString own = userFolder + QStringLiteral("/Sorvane/Sorvane.ini");
    WindowSettings kept;
    kept.hybrid.bitRate = QStringLiteral("320");
    if (programFolderWritable)
        QVERIFY(QDir().mkpath(programFolder));
    else
        QVERIFY(writeFile(programFolder, "not a folder"));
    if (besideExists)
        QCOMPARE(SettingsFile::save(beside, kept), std::nullopt);
    if (ownExists)
        QCOMPARE(SettingsFile::save(own, kept), std::nullopt);

    const QString chosen =
        settingsFileFor(programFolder + QStringLiteral("/Sorvane.exe"), userFolder);
    QCOMPARE(chosen, chosenBeside ? beside : own);
    QCOMPARE(SettingsFile::load(chosen), besideExists || ownExists ? kept : WindowSettings{});
    WindowSettings changed = kept;
    changed.height = 900;
    QCOMPARE(SettingsFile::save(chosen, changed), std::nullopt);
    QCOMPARE(SettingsFile::load(chosen), changed);
    // The test of the folder leaves nothing in it.
    if (programFolderWritable)
        QCOMPARE(QDir(programFolder).entryList(QDir::Files | QDir::Hidden),
                 chosenBeside || besideExists ? QStringList{QStringLiteral("Sorvane.ini")}
                                              : QStringList{});
}

QTEST_GUILESS_MAIN(TestWindowsPlatform)
#include "tst_WindowsPlatform.moc"
