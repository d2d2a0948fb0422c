// sorvane-batch as a script runs it: the real program with the real tools on generated files, in
// an environment without any display. Every mode, the settings file honoured and overridden, a
// dry run that writes nothing, each exit status, the output to a pipe and to a terminal (a
// pseudo-terminal of the test's own), Ctrl-C and SIGTERM in the middle of a FLAC entry, and a
// usage error of each kind.
#include "BatchOptions.h"
#include "CommandLine.h"
#include "SettingsFile.h"
#include "TestSupport.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <vector>

using TestSupport::waitUntil;

namespace {

// Both paths are compiled in from macros the build defines. The tests start this very program,
// except tagLibraryFoundWhereInstalled, which runs a copy of it.
const QString Program = QStringLiteral(SORVANE_BATCH);
const QString TagLibrary = QStringLiteral(SORVANE_TAG_LIBRARY);

// What run() gives back. The status stays -1, which no exit code of a finished program (0 to 255)
// equals, when the program crashed or did not end in time; err then holds QProcess's error text
// instead of the program's own.
struct Outcome {
    int status = -1;
    QString out;
    QString err;
};

// Every file under folder with its size and time: what a run that writes nothing leaves as it
// was.
QStringList snapshot(const QString &folder) {
    QStringList files;
    // Hidden entries are listed too, so that a stray dot file counts as a change. Subfolders are
    // entries as well, and their times change when something is made or removed directly inside
    // them.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        files << QStringLiteral("%1 %2 %3")
                     .arg(info.filePath())
                     .arg(info.size())
                     .arg(info.lastModified().toMSecsSinceEpoch());
    }
    // The iterator promises no order, so two lists of the same state compare equal only once
    // sorted.
    files.sort();
    return files;
}

// The programs still running whose command line names something in folder: a tool left behind.
QStringList processesUsing(const QString &folder) {
    QStringList found;
    // The folder's name is searched for as bytes in the file system's encoding, the form in which
    // the arguments stand in /proc.
    const QByteArray name = QFile::encodeName(folder);
    for (const QString &pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        // toInt gives 0 for names that are not numbers, such as "self", which leaves the folders
        // of processes. The test program itself is passed over.
        if (pid.toInt() <= 0 || pid.toInt() == int(::getpid()))
            continue;
        // A process that ended after the folder was listed has no cmdline to open any more and is
        // skipped. The file holds the arguments with a null byte after each; they become spaces
        // below, so that a failed comparison shows a readable command.
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (!cmdline.open(QIODevice::ReadOnly))
            continue;
        QByteArray words = cmdline.readAll();
        if (words.contains(name))
            found << pid + QLatin1Char(' ') + QString::fromLocal8Bit(words.replace('\0', ' '));
    }
    return found;
}

// Empty parts are dropped, so the final line feed adds no line: "a\nb\n" gives 2. The line counts
// the tests compare are therefore counts of lines with text.
QStringList lines(const QString &text) {
    return text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

// Qt Test calls initTestCase once and init before each test function and each row of its table, so
// a row starts with two fresh folders: m_dir for the audio files and as the working directory,
// m_config for the home and the settings. The helpers make files there, run() takes the program to
// its end, and the tests compare its status, its output and the files left. A slot whose name ends
// in _data fills the table for the slot named without it.
class TestBatchCommand : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void everyMode_data();
    void everyMode();
    void settingsFileHonoured();
    void commandLineOverridesTheSettings();
    void windowsSettingsFileByDefault();
    void dryRunWritesNothing();
    void dryRunOfAnAlbum();
    void exitStatus_data();
    void exitStatus();
    void toolThatCannotStart();
    void pipedOutputHasNoProgressLine();
    void terminalShowsTheProgressLine();
    void breakInTheMiddleOfAFlacEntry_data();
    void breakInTheMiddleOfAFlacEntry();
    void usageError_data();
    void usageError();
    void splitTracksOnTheModesTab_data();
    void splitTracksOnTheModesTab();
    void albumImageSplitFromTheShell();
    void folderAddsTheFilesInside();
    void folderWithItsSubfolders();
    void treeKeptWithItsCompanions_data();
    void treeKeptWithItsCompanions();
    void folderOfSubfoldersOnly();
    void unreadableFolderIsAUsageError();
    void quietAndVerbose();
    void englishDesktop();
    void tagLibraryFoundWhereInstalled_data();
    void tagLibraryFoundWhereInstalled();

private:
    // The program names entries by their absolute path even when given a relative one, so the
    // expected lines are built with this.
    QString path(const QString &name) const { return m_dir->filePath(name); }
    QString wav(const QString &name, double seconds = 1.0) const;
    QString flac(const QString &name, double seconds = 1.0) const;
    QString wavPack(const QString &name) const;
    // Writes settings as the window would and gives the file.
    QString settingsFile(const WindowSettings &settings) const;
    // The environment of a script on a server: no display, the user's configuration folder a
    // fresh one, the language as given.
    QProcessEnvironment environment(const QString &language = QStringLiteral("C.UTF-8")) const;
    Outcome run(const QStringList &arguments, const QProcessEnvironment &environment) const;
    Outcome run(const QStringList &arguments) const { return run(arguments, environment()); }

    // Giving the pointer a new QTemporaryDir destroys the one before, which removes its folder
    // with all that is in it. Settings live in m_config so that they do not turn up in the
    // listings of m_dir.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QTemporaryDir> m_config;
};

void TestBatchCommand::initTestCase() {
    const ToolPaths tools = TestSupport::realTools();
    // A tool that was not found has an empty path. Failing here keeps Qt Test from running the
    // test functions, which would otherwise fail one by one for the same cause.
    for (const QString &tool : {tools.compressor, tools.unpacker, tools.flac, tools.gainer})
        QVERIFY2(!tool.isEmpty(), "the WavPack and FLAC tools must be on PATH");
    QVERIFY(QFileInfo(Program).isExecutable());
}

void TestBatchCommand::init() {
    // The new folder is made before the assignment removes the old one, so a row cannot get the
    // path of the row before it, where a late process might still be writing.
    m_dir = std::make_unique<QTemporaryDir>();
    m_config = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid() && m_config->isValid());
}

QString TestBatchCommand::wav(const QString &name, double seconds) const {
    TestSupport::writeWav(path(name), seconds);
    return path(name);
}

QString TestBatchCommand::flac(const QString &name, double seconds) const {
    // QVERIFY returns without a value and so cannot stand in a helper that returns a path; qFatal
    // ends the whole test program instead, as no later check would mean anything without the file.
    if (!TestSupport::writeFlac(path(name), seconds, 2, 16, 44100))
        qFatal("cannot write %s", qPrintable(name));
    return path(name);
}

QString TestBatchCommand::wavPack(const QString &name) const {
    // The source has a name derived from the output's, "a.wv.source.wav" for "a.wv", so that an
    // a.wav the test made itself is not overwritten. It is removed afterwards, since tests compare
    // the folder's whole listing.
    const QString source = wav(name + QStringLiteral(".source.wav"));
    const QString output = path(name);
    if (!TestSupport::runsCleanly(QStringLiteral("wavpack"),
                                  {QStringLiteral("-q"), source, QStringLiteral("-o"), output}))
        qFatal("cannot write %s", qPrintable(name));
    QFile::remove(source);
    return output;
}

QString TestBatchCommand::settingsFile(const WindowSettings &settings) const {
    // This is not the place the program looks in by default, so the file takes effect only in a
    // run that names it with --settings.
    const QString file = m_config->filePath(QStringLiteral("given.ini"));
    // save answers with a value only when it fails, so a true result is the bad case.
    if (SettingsFile::save(file, settings))
        qFatal("cannot write the settings");
    return file;
}

QProcessEnvironment TestBatchCommand::environment(const QString &language) const {
    // Built from nothing rather than from the test's own environment, so that no DISPLAY or
    // WAYLAND_DISPLAY of the desktop running the tests reaches the program. PATH is carried over
    // because the tools are found there.
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("PATH"), qEnvironmentVariable("PATH"));
    environment.insert(QStringLiteral("HOME"), m_config->path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_config->path());
    environment.insert(QStringLiteral("LANG"), language);
    // LC_ALL outranks LANG and the single LC_ variables. The tests expect the Japanese texts under
    // C.UTF-8 and the English ones under en_US.UTF-8.
    environment.insert(QStringLiteral("LC_ALL"), language);
    return environment;
}

Outcome TestBatchCommand::run(const QStringList &arguments,
                              const QProcessEnvironment &environment) const {
    QProcess process;
    process.setProcessEnvironment(environment);
    // Relative names in the arguments, such as "a.wav" or "out", mean files in the test's folder.
    process.setWorkingDirectory(m_dir->path());
    process.start(Program, arguments);
    // A run that passes two minutes or ends by a signal is turned into status -1, so the caller's
    // comparison of the status fails. A process still running then is killed as the QProcess goes
    // out of scope.
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return {-1, {}, process.errorString()};
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

void TestBatchCommand::everyMode_data() {
    // The arguments are given with source after them; made names the files that must have appeared
    // beside it. The check runs in the same folder, which is why its file names are relative.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("source"); // made before the run
    QTest::addColumn<QStringList>("made");
    QTest::addColumn<QStringList>("check");    // a command that proves the output, its file last
    QTest::addColumn<QByteArray>("checkSays"); // what its output holds; empty for anything

    // wvunpack -v decodes the file to verify it and writes no audio, so the check needs no output
    // file of its own.
    QTest::newRow("lossless, WAV")
        << QStringList{"--mode", "lossless"} << "a.wav" << QStringList{"a.wv"}
        << QStringList{"wvunpack", "-q", "-v", "a.wv"} << QByteArray();
    QTest::newRow("lossless, FLAC")
        << QStringList{"--mode", "lossless"} << "a.flac" << QStringList{"a.wv"}
        << QStringList{"wvunpack", "-q", "-v", "a.wv"} << QByteArray();
    QTest::newRow("hybrid, with correction file")
        << QStringList{"--mode", "hybrid"} << "a.wav" << QStringList{"a.wv", "a.wvc"}
        << QStringList{"wvunpack", "-q", "-v", "a.wv"} << QByteArray();
    // sox --i prints what the header says, so this row proves a readable WAV with the source's two
    // channels, not merely a file of the right name.
    QTest::newRow("unpack, original format")
        << QStringList{"--mode", "unpack", "--unpack-format", "original"} << "a.wv"
        << QStringList{"a.wav"} << QStringList{"sox", "--i", "a.wav"}
        << QByteArray("Channels       : 2");
    QTest::newRow("unpack into FLAC")
        << QStringList{"--mode", "unpack", "--unpack-format", "flac"} << "a.wv"
        << QStringList{"a.flac"} << QStringList{"flac", "-s", "-t", "a.flac"} << QByteArray();
    // Nothing is made: wvgain writes the gain as tags into a.wv itself. The file list stays the
    // same and the tag in wvunpack's summary is the only proof that something was done.
    QTest::newRow("ReplayGain") << QStringList{"--mode", "replaygain"} << "a.wv" << QStringList{}
                                << QStringList{"wvunpack", "-ss", "a.wv"}
                                << QByteArray("replaygain_track_gain");
}

void TestBatchCommand::everyMode() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, source);
    QFETCH(QStringList, made);
    QFETCH(QStringList, check);
    QFETCH(QByteArray, checkSays);
    // The suffix of source chooses how it is made; whatever is neither .wav nor .flac is made as
    // WavPack.
    if (source.endsWith(QLatin1String(".wav")))
        wav(source);
    else if (source.endsWith(QLatin1String(".flac")))
        flac(source);
    else
        wavPack(source);

    const Outcome outcome = run(arguments << source);
    // The error output is compared before the status, since the first failed comparison ends the
    // test and the program's own words tell more than a number.
    QCOMPARE(outcome.err, QString());
    QCOMPARE(outcome.status, 0);
    // One line for the entry and one for the summary. The summary ends with the time taken, so
    // only its beginning is compared below.
    QCOMPARE(lines(outcome.out).size(), 2);
    QCOMPARE(lines(outcome.out).first(), QStringLiteral("完了  ") + path(source));
    QVERIFY2(lines(outcome.out).last().startsWith(QStringLiteral("完了 1 · ")),
             qPrintable(outcome.out));
    // The listing must match exactly: a temporary file left behind fails here as well as a missing
    // output or a source that was deleted.
    QStringList expected = made << source;
    expected.sort();
    QCOMPARE(TestSupport::filesIn(m_dir->path()), expected);

    QProcess proof;
    proof.setWorkingDirectory(m_dir->path());
    // start takes its list by reference, so whichever argument is evaluated first, the list it
    // reads has already lost the program's name that takeFirst removed.
    proof.start(check.takeFirst(), check);
    QVERIFY(proof.waitForFinished(60000));
    QCOMPARE(proof.exitCode(), 0);
    QVERIFY(proof.readAll().contains(checkSays));
}

void TestBatchCommand::settingsFileHonoured() {
    wav(QStringLiteral("a.wav"));
    WindowSettings settings;
    // No --mode is given below, so the active tab alone chooses the mode. The correction file then
    // shows as a.wvc, and the output folder as files in out, which does not exist before the run.
    settings.activeTab = HybridTab;
    settings.hybrid.correctionFile = true;
    settings.hybrid.outputFolder = path(QStringLiteral("out"));
    const QString file = settingsFile(settings);
    const QByteArray before = TestSupport::fileContents(file);
    // The contents alone would not show a file rewritten with the same bytes; the modification
    // time does.
    const QDateTime written = QFileInfo(file).lastModified();

    const Outcome outcome = run({QStringLiteral("--settings"), file, QStringLiteral("a.wav")});
    QCOMPARE(outcome.status, 0);
    QCOMPARE(TestSupport::filesIn(path(QStringLiteral("out"))),
             (QStringList{QStringLiteral("a.wv"), QStringLiteral("a.wvc")}));
    // Read, never written.
    QCOMPARE(TestSupport::fileContents(file), before);
    QCOMPARE(QFileInfo(file).lastModified(), written);
}

void TestBatchCommand::commandLineOverridesTheSettings() {
    wav(QStringLiteral("a.wav"));
    WindowSettings settings;
    // The settings disagree with the command line on each point it sets: another tab, another
    // folder, deleting the source, skipping existing files. An override that was ignored shows in
    // one of the checks.
    settings.activeTab = HybridTab;
    settings.hybrid.outputFolder = path(QStringLiteral("out"));
    settings.lossless.deleteSource = true;
    settings.lossless.outputFolder = path(QStringLiteral("out"));
    settings.existing = ExistingFiles::Skip;
    const QString file = settingsFile(settings);
    QDir().mkpath(path(QStringLiteral("other")));
    // With a.wv already there, the three choices end differently: keep-both adds "a (2).wv", skip
    // adds nothing, and replace leaves a single file.
    TestSupport::writeFile(path(QStringLiteral("other/a.wv")), "there before");

    const Outcome outcome = run(
        {QStringLiteral("--settings"), file, QStringLiteral("--mode"), QStringLiteral("lossless"),
         QStringLiteral("--output"), QStringLiteral("other"), QStringLiteral("--no-delete-source"),
         QStringLiteral("--existing"), QStringLiteral("keep-both"), QStringLiteral("a.wav")});
    QCOMPARE(outcome.status, 0);
    // Both tabs name out as their folder, so its absence shows that neither tab's folder was used,
    // nor even created.
    QVERIFY(!QFileInfo::exists(path(QStringLiteral("out"))));
    QCOMPARE(TestSupport::filesIn(path(QStringLiteral("other"))),
             (QStringList{QStringLiteral("a (2).wv"), QStringLiteral("a.wv")}));
    // The source is still there although the lossless tab asks to delete it: --no-delete-source
    // won.
    QVERIFY(QFileInfo::exists(path(QStringLiteral("a.wav"))));

    // Without the overrides, the settings' own: the source deleted, an existing file skipped.
    TestSupport::writeFile(path(QStringLiteral("b.wav")), TestSupport::fileContents(path("a.wav")));
    // --mode is still needed, as the settings' active tab is the hybrid one. It selects the
    // lossless tab, whose own folder and deletion now apply.
    const Outcome own =
        run({QStringLiteral("--settings"), file, QStringLiteral("--mode"),
             QStringLiteral("lossless"), QStringLiteral("a.wav"), QStringLiteral("b.wav")});
    QCOMPARE(own.status, 0);
    QCOMPARE(TestSupport::filesIn(path(QStringLiteral("out"))),
             (QStringList{QStringLiteral("a.wv"), QStringLiteral("b.wv")}));
    // Both sources are gone. The folders out and other still stand in m_dir; the list is of files
    // alone.
    QCOMPARE(TestSupport::filesIn(m_dir->path()), QStringList());
    QVERIFY2(!own.out.contains(QStringLiteral("中止")), qPrintable(own.out));
}

void TestBatchCommand::windowsSettingsFileByDefault() {
    wav(QStringLiteral("a.wav"));
    WindowSettings settings;
    settings.activeTab = HybridTab;
    settings.hybrid.correctionFile = true;
    // environment() points XDG_CONFIG_HOME at m_config, so this is the place the program looks in
    // when no --settings is given.
    const QString window = m_config->filePath(QStringLiteral("sorvane/sorvane.ini"));
    QVERIFY(!SettingsFile::save(window, settings));

    const Outcome outcome = run({QStringLiteral("a.wav")});
    QCOMPARE(outcome.status, 0);
    // A correction file comes only from the hybrid tab with its option set, so a.wvc proves that
    // the settings were read without being named.
    QVERIFY(QFileInfo::exists(path(QStringLiteral("a.wvc"))));
}

void TestBatchCommand::dryRunWritesNothing() {
    wav(QStringLiteral("a.wav"));
    flac(QStringLiteral("b.flac"));
    // The entries are chosen to show the different plans: a WAV whose output name is taken, a FLAC
    // that needs a pipe, a file the mode does not take, and the first WAV once more.
    TestSupport::writeFile(path(QStringLiteral("c.txt")), "notes");
    TestSupport::writeFile(path(QStringLiteral("a.wv")), "there before");
    WindowSettings settings;
    // Deletion is turned on so that the plan has something destructive to show, which the
    // snapshots then prove was not done.
    settings.lossless.deleteSource = true;
    const QString file = settingsFile(settings);
    const QStringList before = snapshot(m_dir->path());
    // The folder with the settings is compared as well: a dry run may not write the settings file
    // or anything beside it.
    const QStringList configBefore = snapshot(m_config->path());

    const Outcome outcome =
        run({QStringLiteral("--dry-run"), QStringLiteral("--settings"), file,
             QStringLiteral("--existing"), QStringLiteral("keep-both"), QStringLiteral("a.wav"),
             QStringLiteral("b.flac"), QStringLiteral("c.txt"), QStringLiteral("a.wav")});
    QCOMPARE(outcome.err, QString());
    // An entry the mode does not take is no failure in a dry run either.
    QCOMPARE(outcome.status, 0);
    QCOMPARE(snapshot(m_dir->path()), before);
    QCOMPARE(snapshot(m_config->path()), configBefore);
    // wavpack reads a WAV itself and removes it through its own -d, so that plan has no line for
    // the deletion. A FLAC reaches wavpack through a pipe, where -d has no file to remove, so the
    // deletion is a step with a line of its own. A name with a space and parentheses is quoted, so
    // that the command can be pasted into a shell.
    const QStringList shown = lines(outcome.out);
    // Each entry's path, then its plan: the second a.wav takes the name the first would write.
    const QStringList expected = {
        path("a.wav"),
        QStringLiteral("    $ wavpack -d -t %1 -o '%2'").arg(path("a.wav"), path("a (2).wv")),
        QStringLiteral("    書き込み: %1").arg(path("a (2).wv")),
        path("b.flac"),
        QStringLiteral("    $ flac -d -c -s -- %1 | wavpack -m - -o %2")
            .arg(path("b.flac"), path("b.wv")),
        QStringLiteral("    書き込み: %1").arg(path("b.wv")),
        QStringLiteral("    削除: %1").arg(path("b.flac")),
        path("c.txt"),
        QStringLiteral("    中止: このモードで扱うのは .wav, .aif, .aiff, .caf, .w64, .dff, .dsf, "
                       ".flac です"),
        path("a.wav"),
        QStringLiteral("    $ wavpack -d -t %1 -o '%2'").arg(path("a.wav"), path("a (3).wv")),
        QStringLiteral("    書き込み: %1").arg(path("a (3).wv")),
    };
    QStringList withoutFolders = shown;
    // The tools are shown with their folders, which differ from machine to machine.
    withoutFolders.replaceInStrings(QRegularExpression(QStringLiteral("\\$ /\\S*/wavpack")),
                                    QStringLiteral("$ wavpack"));
    // Each pattern is tied to the "$ " or "| " in front of the tool, so that the paths of the
    // audio files stay whole: "$ /usr/bin/flac -d" becomes "$ flac -d".
    withoutFolders.replaceInStrings(QRegularExpression(QStringLiteral("\\$ /\\S*/flac")),
                                    QStringLiteral("$ flac"));
    withoutFolders.replaceInStrings(QRegularExpression(QStringLiteral("\\| /\\S*/wavpack")),
                                    QStringLiteral("| wavpack"));
    QCOMPARE(withoutFolders, expected);
}

void TestBatchCommand::dryRunOfAnAlbum() {
    wavPack(QStringLiteral("a.wv"));
    wavPack(QStringLiteral("b.wv"));
    const QStringList before = snapshot(m_dir->path());

    const Outcome outcome =
        run({QStringLiteral("--dry-run"), QStringLiteral("--mode"), QStringLiteral("replaygain"),
             QStringLiteral("a.wv"), QStringLiteral("b.wv"), QStringLiteral("--output=")});
    QCOMPARE(outcome.status, 2); // no output folder in this mode
    const Outcome album =
        run({QStringLiteral("--dry-run"), QStringLiteral("--mode"), QStringLiteral("replaygain"),
             QStringLiteral("a.wv"), QStringLiteral("b.wv")});
    QCOMPARE(album.status, 0);
    QCOMPARE(snapshot(m_dir->path()), before);
    const QStringList shown = lines(album.out);
    // Two lines for each of the two files. Unlike a real run, a dry run ends without a summary.
    QCOMPARE(shown.size(), 4);
    QCOMPARE(shown[0], path("a.wv"));
    // The album's gain needs all its files at once, so the first entry carries the one command
    // that names both, and the second only refers to it.
    QVERIFY2(shown[1].endsWith(QStringLiteral("wvgain -a %1 %2").arg(path("a.wv"), path("b.wv"))),
             qPrintable(shown[1]));
    QCOMPARE(shown[2], path("b.wv"));
    QCOMPARE(shown[3], QStringLiteral("    上のアルバムの wvgain に含まれます"));
    // A pipe's status is that of its last command, so the line fails when grep finds no ReplayGain
    // tag, which is the wanted outcome here: the file itself was left without one.
    QVERIFY(!TestSupport::runsCleanly(
        QStringLiteral("sh"),
        {QStringLiteral("-c"),
         QStringLiteral("wvunpack -ss '%1' | grep -qi replaygain").arg(path("a.wv"))}));
}

void TestBatchCommand::exitStatus_data() {
    // The statuses in this table: 0 when entries were done or skipped, 1 when an entry failed, 2
    // when the arguments were wrong. toolThatCannotStart covers 3.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("statusWord"); // of the last entry

    QTest::newRow("every entry done") << QStringList{"a.wav", "b.wav"} << 0 << "完了";
    QTest::newRow("skipped for an existing file")
        << QStringList{"--existing", "skip", "a.wav", "old.wav"} << 0 << "中止";
    QTest::newRow("skipped as the mode does not take it")
        << QStringList{"a.wav", "notes.txt"} << 0 << "中止";
    // One good entry does not make up for a bad one: a.wv unpacks, damaged.wv fails, and the
    // status is 1.
    QTest::newRow("an error") << QStringList{"--mode", "unpack", "a.wv", "damaged.wv"} << 1
                              << "エラー";
    QTest::newRow("a usage error") << QStringList{"--existing", "never", "a.wav"} << 2 << "";
}

void TestBatchCommand::exitStatus() {
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, statusWord);
    // The same files are made for each row, whether it names them or not, so that the rows differ
    // in their arguments alone.
    wav(QStringLiteral("a.wav"));
    wav(QStringLiteral("b.wav"));
    wav(QStringLiteral("old.wav"));
    TestSupport::writeFile(path(QStringLiteral("old.wv")), "there before");
    TestSupport::writeFile(path(QStringLiteral("notes.txt")), "notes");
    wavPack(QStringLiteral("a.wv"));
    // 4096 times the letter w is no WavPack data, though the name says so: the entry is accepted
    // by its suffix and fails when the tool reads it.
    TestSupport::writeFile(path(QStringLiteral("damaged.wv")), QByteArray(4096, 'w'));

    const Outcome outcome = run(arguments);
    QCOMPARE(outcome.status, status);
    // Only the usage error has no word: the program ends before it handles an entry, so standard
    // output stays empty.
    if (statusWord.isEmpty()) {
        QCOMPARE(outcome.out, QString());
        return;
    }
    const QStringList shown = lines(outcome.out);
    // The arguments with a dot are the file names, since no option or value in this table contains
    // one. For "--existing skip a.wav old.wav" that is 2 files and the summary, so 3 lines.
    QCOMPARE(shown.size(), arguments.filter(QRegularExpression(QStringLiteral("\\."))).size() + 1);
    // The last line is the summary, so the last entry is the one before it. A reason may follow
    // the path, hence only the beginning is compared.
    QVERIFY2(shown[shown.size() - 2].startsWith(statusWord + QStringLiteral("  ") +
                                                path(arguments.last())),
             qPrintable(outcome.out));
}

void TestBatchCommand::toolThatCannotStart() {
    wav(QStringLiteral("a.wav"));
    wav(QStringLiteral("b.wav"));
    // No tool on PATH, and none beside the program: wavpack cannot be started.
    QProcessEnvironment environment = this->environment();
    // m_config is an existing folder without any tool in it. The program itself still starts, as
    // it is started by its full path.
    environment.insert(QStringLiteral("PATH"), m_config->path());

    const Outcome outcome = run({QStringLiteral("a.wav"), QStringLiteral("b.wav")}, environment);
    // A status of its own, so that a script can tell a missing tool from an entry that failed,
    // which gives 1.
    QCOMPARE(outcome.status, 3);
    // The system's words, then the command that could not start, naming the tool.
    const QStringList said = lines(outcome.err);
    // Exactly three lines, all about a.wav. b.wav would meet the same fault, so a second report
    // would mean that the batch had gone on.
    QCOMPARE(said.size(), 3);
    QVERIFY2(said[0].startsWith(QStringLiteral("sorvane-batch: ")), qPrintable(outcome.err));
    QVERIFY2(said[1].startsWith(QStringLiteral("    $ ")) &&
                 said[1].contains(QStringLiteral("/wavpack ")) && said[1].contains(path("a.wav")),
             qPrintable(outcome.err));
    QVERIFY2(said[2].startsWith(QStringLiteral("    起動できません: ")), qPrintable(outcome.err));
    // The batch halts: nothing after it runs, and nothing was written.
    QCOMPARE(TestSupport::filesIn(m_dir->path()),
             (QStringList{QStringLiteral("a.wav"), QStringLiteral("b.wav")}));
}

void TestBatchCommand::pipedOutputHasNoProgressLine() {
    wav(QStringLiteral("a.wav"));
    const Outcome outcome = run({QStringLiteral("a.wav")});
    QCOMPARE(outcome.status, 0);
    // The progress line is redrawn by means of carriage returns, so one of them in a pipe would
    // mean that progress had been written into a script's log.
    QVERIFY(!outcome.out.contains(QLatin1Char('\r')));
    QCOMPARE(lines(outcome.out).size(), 2);
    // The pattern runs from the start of the output to its end, so nothing besides these two lines
    // may be printed. \S+ stands for the temporary folder, and the time is given in seconds with
    // one decimal.
    QVERIFY(QRegularExpression(QStringLiteral("^完了  \\S+a\\.wav\n完了 1 · \\d+\\.\\d 秒\n$"))
                .match(outcome.out)
                .hasMatch());
}

void TestBatchCommand::terminalShowsTheProgressLine() {
    // Twenty seconds of audio each, so that the run lasts long enough for the line to be drawn
    // more than once; at least two states are required below.
    const QString first = wav(QStringLiteral("a.wav"), 20.0);
    const QString second = wav(QStringLiteral("b.wav"), 20.0);
    // The same run with standard output on a terminal: a pseudo-terminal of the test's own.
    std::vector<QByteArray> words = {QFile::encodeName(Program), QFile::encodeName(first),
                                     QFile::encodeName(second)};
    std::vector<QByteArray> variables;
    for (const QString &variable : environment().toStringList())
        variables.push_back(variable.toLocal8Bit());
    // The pointers reach into the byte arrays above, which must neither change nor go away before
    // execve. All of this is built before the fork, so that the child has nothing left to do but
    // replace itself.
    std::vector<char *> argv, envp;
    for (QByteArray &word : words)
        argv.push_back(word.data());
    // execve finds the end of both lists by a null pointer.
    argv.push_back(nullptr);
    for (QByteArray &variable : variables)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    int terminal = -1;
    // forkpty gives the child the new terminal as its standard input, output and error, and the
    // parent the other end of it. The null arguments leave the name unasked and the terminal's
    // settings and size at their defaults.
    const pid_t child = ::forkpty(&terminal, nullptr, nullptr, nullptr);
    QVERIFY(child >= 0);
    // The child is a copy of the test program. If execve fails, _exit ends it without running the
    // test's exit handlers or flushing its buffers a second time; 127 then fails the status check
    // below.
    if (child == 0) {
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    QByteArray shown;
    // The output is read while the program runs, not after it: a terminal holds only a little
    // unread output, and the program would block once that is full.
    for (;;) {
        char buffer[4096];
        // Two minutes without output, or a failed poll, end the loop instead of hanging the test.
        // The checks on the text and the status then decide.
        pollfd ready{terminal, POLLIN, 0};
        if (::poll(&ready, 1, 120000) <= 0)
            break;
        const ssize_t got = ::read(terminal, buffer, sizeof buffer);
        if (got <= 0)
            break; // EIO once the program has ended and closed the terminal
        shown.append(buffer, got);
    }
    ::close(terminal);
    int status = -1;
    // This collects the child, which would otherwise stay as a zombie, and gets its status; the
    // exit code may be read from it only once WIFEXITED holds.
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0);

    const QString text = QString::fromUtf8(shown);
    // Drawn in place: a carriage return before each state of the line, and never a line feed.
    const QRegularExpression progress(QStringLiteral("\r(\\d+)% · (\\d)/2 件 · 0:\\d\\d(?=[ \r])"));
    // The lookahead in the pattern asks for a space or a carriage return after the time without
    // consuming it, so the carriage return that ends one state can begin the next match: "\r0% ·
    // 0/2 件 · 0:00\r5% · 0/2 件 · 0:01 " gives 0 and 5.
    QList<int> shares;
    for (const QRegularExpressionMatch &match : progress.globalMatch(text))
        shares << match.captured(1).toInt();
    QVERIFY2(shares.size() >= 2, qPrintable(text));
    // The line must appear at the start of the work, not only once something has been finished,
    // and from there the share may stay or grow but not fall back.
    QCOMPARE(shares.first(), 0);
    QVERIFY(std::is_sorted(shares.begin(), shares.end()));
    // The two files are equally long, so the first alone makes up 50 of 100. The last state drawn
    // must have come at least that far; a state showing 100 is not insisted on.
    QVERIFY2(shares.contains(100) || shares.last() >= 50, qPrintable(text));
    // The entries' lines and the summary stand on lines of their own, the progress line erased.
    QStringList standing;
    // The terminal turns the program's line feed into a carriage return and a line feed, so that
    // pair ends a standing line, while a lone carriage return only goes back to the start of the
    // same line.
    for (const QString &line : text.split(QStringLiteral("\r\n"))) {
        // The text after the last carriage return is what remains to be seen: "\r50% …\r      \r完了
        // x" leaves "完了  x". Parts that are blank come from erasing and are dropped.
        const QString last = line.section(QLatin1Char('\r'), -1);
        if (!last.trimmed().isEmpty())
            standing << last;
    }
    QCOMPARE(standing.size(), 3);
    QCOMPARE(standing[0], QStringLiteral("完了  ") + first);
    QCOMPARE(standing[1], QStringLiteral("完了  ") + second);
    QVERIFY2(standing[2].startsWith(QStringLiteral("完了 2 · ")), qPrintable(standing[2]));
}

void TestBatchCommand::breakInTheMiddleOfAFlacEntry_data() {
    // The signals to send, in this order and without a pause between them. The test expects the
    // same outcome from each row.
    QTest::addColumn<QList<int>>("requests");
    QTest::newRow("Ctrl-C") << QList<int>{SIGINT};
    QTest::newRow("Ctrl-C twice") << QList<int>{SIGINT, SIGINT};
    QTest::newRow("SIGTERM") << QList<int>{SIGTERM};
}

void TestBatchCommand::breakInTheMiddleOfAFlacEntry() {
    QFETCH(QList<int>, requests);
    const QString source = flac(QStringLiteral("long.flac"), 120.0);
    // The slowest compression wavpack has, so that the entry is surely running when it is broken.
    WindowSettings settings;
    settings.lossless.mode = LosslessMode::VeryHigh;
    settings.lossless.useExtraOptions = true;
    settings.lossless.extraOptions = QStringLiteral("-x6");
    const QString file = settingsFile(settings);

    // run() would wait for the end; here the process is held directly, so that signals can reach
    // it while it works.
    QProcess process;
    process.setProcessEnvironment(environment());
    process.setWorkingDirectory(m_dir->path());
    process.start(Program, {QStringLiteral("--settings"), file, source});
    QVERIFY(process.waitForStarted());
    // In the middle: wavpack has begun its output, flac feeding it.
    QVERIFY(waitUntil([this] { return QFileInfo::exists(path(QStringLiteral("long.wv"))); }));
    // Had the program already finished, the signals would come too late and the test would say
    // nothing about breaking.
    QCOMPARE(process.state(), QProcess::Running);
    // The signal goes to the program alone, whereas Ctrl-C typed at a terminal would reach the
    // tools too; that they end is therefore the program's own doing.
    for (int request : requests)
        QCOMPARE(::kill(pid_t(process.processId()), request), 0);
    QVERIFY(process.waitForFinished(60000));

    // A process killed by SIGINT or SIGTERM counts as a crash exit. A normal one shows that the
    // program caught the signal, also the second of two, and came to its own end.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    // A broken batch counts as one that did not succeed: 1, the same status as for a failed entry.
    QCOMPARE(process.exitCode(), 1);
    const QStringList shown = lines(QString::fromUtf8(process.readAllStandardOutput()));
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown[0], QStringLiteral("中断  %1: 中断しました").arg(source));
    QVERIFY2(shown[1].startsWith(QStringLiteral("中断 1 · ")), qPrintable(shown[1]));
    // Nothing partial is left, and no tool runs on.
    QCOMPARE(TestSupport::filesIn(m_dir->path()), QStringList{QStringLiteral("long.flac")});
    // Both tools are given paths inside m_dir, so one that was left running would be found by that
    // name in its command line.
    QCOMPARE(processesUsing(m_dir->path()), QStringList());
}

void TestBatchCommand::usageError_data() {
    QTest::addColumn<QStringList>("arguments");
    // The messages stand here without the "sorvane-batch: " that the test puts in front of each.
    // They are compared whole, so a changed wording has to be changed here too.
    QTest::addColumn<QStringList>("errors");

    QTest::newRow("unknown option")
        << QStringList{"--bogus", "a.wav"} << QStringList{"不明なオプションです: --bogus"};
    QTest::newRow("unknown short option")
        << QStringList{"-x", "a.wav"} << QStringList{"不明なオプションです: -x"};
    // --jobs stands last on purpose, as otherwise the next word would be taken for its value.
    QTest::newRow("value missing")
        << QStringList{"a.wav", "--jobs"} << QStringList{"'--jobs' の後の値が欠けています。"};
    QTest::newRow("unknown mode")
        << QStringList{"--mode", "lossy", "a.wav"}
        << QStringList{"--mode に「lossy」は使えません (lossless, hybrid, unpack, replaygain "
                       "のいずれかです)"};
    QTest::newRow("unknown choice of existing files")
        << QStringList{"--existing=overwrite", "a.wav"}
        << QStringList{"--existing に「overwrite」は使えません (replace, skip, keep-both "
                       "のいずれかです)"};
    // 17 is the first number above the range; the last row of the table tries 0, the first below
    // it.
    QTest::newRow("jobs out of range")
        << QStringList{"--jobs", "17", "a.wav"}
        << QStringList{"--jobs は 1 から 16 までの数です (「17」は使えません)"};
    QTest::newRow("jobs not a number")
        << QStringList{"--jobs", "two", "a.wav"}
        << QStringList{"--jobs は 1 から 16 までの数です (「two」は使えません)"};
    // The good path beside the missing one does not rescue the run: a.wav exists and still is not
    // compressed.
    QTest::newRow("path that does not exist")
        << QStringList{"a.wav", "missing.wav"}
        << QStringList{"ファイルまたはフォルダが見つかりません: missing.wav"};
    QTest::newRow("no path") << QStringList{"--mode", "hybrid"}
                             << QStringList{"追加するファイルまたはフォルダを指定してください"};
    QTest::newRow("settings file that does not exist")
        << QStringList{"--settings", "none.ini", "a.wav"}
        << QStringList{"設定ファイルが見つかりません: none.ini"};
    // The option itself is known, but it has no place in the chosen mode; it is refused rather
    // than ignored.
    QTest::newRow("option of another mode")
        << QStringList{"--mode", "unpack", "--replaygain", "a.wav"}
        << QStringList{"--replaygain はモード unpack では使えません"};
    QTest::newRow("split tracks with ReplayGain")
        << QStringList{"--mode", "replaygain", "--split-tracks", "a.wav"}
        << QStringList{"--split-tracks はモード replaygain では使えません"};
    QTest::newRow("tree kept without an output folder of its own")
        << QStringList{"--mode", "replaygain", "--keep-folders", "a.wav"}
        << QStringList{"--keep-folders はモード replaygain では使えません"};
    // Two short options in one word are taken apart before they are compared, so "-qv" is the same
    // conflict as "-q -v".
    QTest::newRow("quiet and verbose")
        << QStringList{"-qv", "a.wav"} << QStringList{"-q と -v は一緒に使えません"};
    // The program does not stop at its first error: both are reported in one run, so that the user
    // can mend them together.
    QTest::newRow("two at once") << QStringList{"--jobs", "0", "missing.wav"}
                                 << QStringList{
                                        "--jobs は 1 から 16 までの数です (「0」は使えません)",
                                        "ファイルまたはフォルダが見つかりません: missing.wav"};
}

void TestBatchCommand::usageError() {
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, errors);
    wav(QStringLiteral("a.wav"));
    // a.wav is there for the rows that name it, so a program that reported the error but ran all
    // the same would leave a new file and fail the last comparison.
    const QStringList before = snapshot(m_dir->path());

    const Outcome outcome = run(arguments);
    QCOMPARE(outcome.status, 2);
    QCOMPARE(outcome.out, QString());
    // "^" matches once, at the start of each string, and replacing that empty match puts the
    // prefix in front of the message.
    errors.replaceInStrings(QRegularExpression(QStringLiteral("^")),
                            QStringLiteral("sorvane-batch: "));
    QCOMPARE(lines(outcome.err), errors);
    QCOMPARE(snapshot(m_dir->path()), before);
}

// --split-tracks and --no-split-tracks set the option of the mode's own tab over the settings
// file's, and nothing else.
// The same album image the window splits: each track written, the image left.
void TestBatchCommand::albumImageSplitFromTheShell() {
    wav(QStringLiteral("Album.wav"), 6.0);
    // An index is given in minutes, seconds and frames of 1/75 second: 00:03:40 is 3 + 40/75,
    // about 3.53 seconds. The 6 second image is cut there, off a whole second, into tracks of
    // about 3.53 and 2.47 seconds.
    TestSupport::writeFile(path(QStringLiteral("Album.cue")),
                           "TITLE \"Live\"\nFILE \"Album.wav\" WAVE\n"
                           "TRACK 01 AUDIO\nTITLE \"Opening\"\nINDEX 01 00:00:00\n"
                           "TRACK 02 AUDIO\nTITLE \"Encore\"\nINDEX 01 00:03:40\n");
    // Only the image is named; the program has to find the sheet beside it by itself.
    const Outcome outcome = run({QStringLiteral("--split-tracks"), path(QStringLiteral("Album.wav"))});
    QCOMPARE(outcome.err, QString());
    QCOMPARE(outcome.status, 0);
    QCOMPARE(lines(outcome.out).first(), QStringLiteral("完了  ") + path(QStringLiteral("Album.wav")));
    // The names are made of the track's number and title from the sheet. The sheet and the image
    // must both still be there.
    QCOMPARE(TestSupport::filesIn(m_dir->path()),
             (QStringList{"01 - Opening.wv", "02 - Encore.wv", "Album.cue", "Album.wav"}));
}

void TestBatchCommand::splitTracksOnTheModesTab_data() {
    QTest::addColumn<int>("settingsTab");
    QTest::addColumn<bool>("settingsSplit"); // all three tabs' options in the settings file
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("tab");
    // The three values are the options as they must stand afterwards on all tabs, so that a change
    // on a tab other than the mode's own shows too.
    QTest::addColumn<QList<bool>>("split"); // lossless, hybrid, unpack

    QTest::newRow("lossless") << int(HybridTab) << false
                              << QStringList{"--mode", "lossless", "--split-tracks"}
                              << int(LosslessTab) << QList<bool>{true, false, false};
    // The option comes before the mode here, and still belongs to the hybrid tab: the tab is
    // settled only when the whole command line has been read.
    QTest::newRow("hybrid") << int(LosslessTab) << false
                            << QStringList{"--split-tracks", "--mode=hybrid"} << int(HybridTab)
                            << QList<bool>{false, true, false};
    QTest::newRow("unpack") << int(LosslessTab) << false
                            << QStringList{"--mode", "unpack", "--split-tracks"} << int(UnpackTab)
                            << QList<bool>{false, false, true};
    QTest::newRow("the settings' tab") << int(UnpackTab) << false << QStringList{"--split-tracks"}
                                       << int(UnpackTab) << QList<bool>{false, false, true};
    // All three options start as true, and only that of the hybrid tab may turn false.
    QTest::newRow("off over the settings")
        << int(LosslessTab) << true << QStringList{"--mode", "hybrid", "--no-split-tracks"}
        << int(HybridTab) << QList<bool>{true, false, true};
    QTest::newRow("the last of the two")
        << int(LosslessTab) << false << QStringList{"--split-tracks", "--no-split-tracks"}
        << int(LosslessTab) << QList<bool>{false, false, false};
}

void TestBatchCommand::splitTracksOnTheModesTab() {
    QFETCH(int, settingsTab);
    QFETCH(bool, settingsSplit);
    QFETCH(QStringList, arguments);
    QFETCH(int, tab);
    QFETCH(QList<bool>, split);
    // No program is started here: the test calls the parser and applies its result to options held
    // in memory, where single fields can be compared.
    BatchOptions options;
    options.activeTab = ModeTab(settingsTab);
    options.splitTracks = options.hybridSplitTracks = options.unpackSplitTracks = settingsSplit;

    // A request needs a path, and a.wav serves as one without being made; both lists of errors
    // must be empty all the same.
    const auto parsed = parseCommandLine(arguments << QStringLiteral("a.wav"));
    // The parser may answer with something other than a request, and std::get would throw on that,
    // so the kind is checked first.
    QVERIFY(std::holds_alternative<BatchRequest>(parsed));
    const BatchRequest &request = std::get<BatchRequest>(parsed);
    QCOMPARE(request.errors, QStringList());
    // Copied from the starting options with just four fields set anew, so the final comparison
    // also catches a change to any field the arguments do not name.
    BatchOptions expected = options;
    expected.activeTab = ModeTab(tab);
    expected.splitTracks = split[0];
    expected.hybridSplitTracks = split[1];
    expected.unpackSplitTracks = split[2];
    // This changes options in place and returns what it objects to, so it has to run before the
    // two are compared.
    QCOMPARE(applyRequest(request, options), QStringList());
    QVERIFY(options == expected);
}

void TestBatchCommand::folderAddsTheFilesInside() {
    QDir().mkpath(path(QStringLiteral("album/sub")));
    // As plain text "track10" comes before "track2"; the lines expected below have 2 before 10, so
    // numbers in names are compared as numbers.
    wav(QStringLiteral("album/track10.wav"));
    wav(QStringLiteral("album/track2.wav"));
    wav(QStringLiteral("album/sub/inner.wav"));
    TestSupport::writeFile(path(QStringLiteral("album/cover.jpg")), "jpeg");

    const Outcome outcome = run({QStringLiteral("album")});
    QCOMPARE(outcome.status, 0);
    // As a drop adds a folder: the files directly inside it, as file managers sort them.
    const QStringList shown = lines(outcome.out);
    // Three entries and the summary. The picture becomes an entry that is skipped, while the file
    // in sub does not appear at all.
    QCOMPARE(shown.size(), 4);
    QVERIFY(shown[0].startsWith(QStringLiteral("中止  ") + path("album/cover.jpg")));
    QCOMPARE(shown[1], QStringLiteral("完了  ") + path("album/track2.wav"));
    QCOMPARE(shown[2], QStringLiteral("完了  ") + path("album/track10.wav"));
    QVERIFY(!QFileInfo::exists(path(QStringLiteral("album/sub/inner.wv"))));
}

void TestBatchCommand::folderWithItsSubfolders() {
    // The same tree as in folderAddsTheFilesInside, so that the two tests differ only in
    // --subfolders.
    QDir().mkpath(path(QStringLiteral("album/sub")));
    wav(QStringLiteral("album/track10.wav"));
    wav(QStringLiteral("album/track2.wav"));
    wav(QStringLiteral("album/sub/inner.wav"));
    TestSupport::writeFile(path(QStringLiteral("album/cover.jpg")), "jpeg");

    const Outcome outcome = run({QStringLiteral("--subfolders"), QStringLiteral("album")});
    QCOMPARE(outcome.status, 0);
    // The whole tree, each folder's files and subfolders in the order file managers show them,
    // and only the files some mode takes.
    const QStringList shown = lines(outcome.out);
    // Again four lines, but other ones: the file in sub has come in, and the picture, a skipped
    // entry without --subfolders, is left out.
    QCOMPARE(shown.size(), 4);
    QCOMPARE(shown[0], QStringLiteral("完了  ") + path("album/sub/inner.wav"));
    QCOMPARE(shown[1], QStringLiteral("完了  ") + path("album/track2.wav"));
    QCOMPARE(shown[2], QStringLiteral("完了  ") + path("album/track10.wav"));
}

void TestBatchCommand::treeKeptWithItsCompanions_data() {
    // The same wishes can come from the settings file or from the command line; the first two rows
    // must give the same tree either way.
    QTest::addColumn<bool>("fromSettings"); // else from the command line
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("made"); // under out/

    // Folders are listed like files, and in the order sort() gives, where capitals come before
    // small letters: "album/Scans" stands before "album/cover.jpg".
    const QStringList tree = {"album",           "album/Scans", "album/Scans/back.jpg",
                              "album/cover.jpg", "album/disc1", "album/disc1/01.wv",
                              "album/top.wv"};
    // Scans is missing altogether: it holds nothing to compress, so without its picture the folder
    // is not made either.
    const QStringList withoutCompanions = {"album", "album/disc1", "album/disc1/01.wv",
                                           "album/top.wv"};
    QTest::newRow("command line") << false
                                  << QStringList{"--subfolders", "--keep-folders", "--companions",
                                                 "--output", "out"}
                                  << tree;
    QTest::newRow("settings file") << true << QStringList{} << tree;
    QTest::newRow("settings file, companions left")
        << true << QStringList{"--no-companions"} << withoutCompanions;
    // With the tree not kept, the outputs of both folders lie side by side directly in out.
    QTest::newRow("settings file, tree not kept")
        << true << QStringList{"--no-keep-folders", "--no-companions"}
        << QStringList{"01.wv", "top.wv"};
}

void TestBatchCommand::treeKeptWithItsCompanions() {
    QFETCH(bool, fromSettings);
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, made);
    QDir().mkpath(path(QStringLiteral("album/disc1")));
    QDir().mkpath(path(QStringLiteral("album/Scans")));
    wav(QStringLiteral("album/disc1/01.wav"));
    wav(QStringLiteral("album/top.wav"));
    TestSupport::writeFile(path(QStringLiteral("album/cover.jpg")), "jpeg");
    TestSupport::writeFile(path(QStringLiteral("album/Scans/back.jpg")), "jpeg");
    // Without fromSettings the settings keep their defaults and are passed all the same, so that
    // one call serves all rows.
    WindowSettings settings;
    if (fromSettings) {
        settings.subfolders = true;
        settings.keepFolders = true;
        settings.companions = true;
        settings.lossless.outputFolder = path(QStringLiteral("out"));
    }
    arguments << QStringLiteral("--settings") << settingsFile(settings) << QStringLiteral("album");

    // The dry run comes first, while out does not exist yet; it must announce the copies without
    // making even the folder.
    const QStringList before = snapshot(m_dir->path());
    const Outcome dry = run(QStringList{QStringLiteral("--dry-run")} + arguments);
    QCOMPARE(dry.status, 0);
    QCOMPARE(snapshot(m_dir->path()), before);
    // There are two companions, album/cover.jpg and album/Scans/back.jpg, with one line for each
    // copy, or none where the row leaves companions out.
    QCOMPARE(dry.out.count(QStringLiteral("    コピー: ")),
             made.contains(QStringLiteral("album/cover.jpg")) ? 2 : 0);

    const Outcome outcome = run(arguments);
    QCOMPARE(outcome.status, 0);
    QStringList written;
    // Folders are collected with the files, so an empty folder created without need fails the
    // comparison too.
    QDirIterator it(path(QStringLiteral("out")), QDir::AllEntries | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        written << QDir(path(QStringLiteral("out"))).relativeFilePath(it.next());
    written.sort();
    QCOMPARE(written, made);
}

void TestBatchCommand::folderOfSubfoldersOnly() {
    QDir().mkpath(path(QStringLiteral("shelf/a")));
    QDir().mkpath(path(QStringLiteral("shelf/b")));
    wav(QStringLiteral("shelf/a/x.wav"));

    const Outcome outcome = run({QStringLiteral("shelf")});
    // Nothing to do, and a word of how to add the subfolders.
    QCOMPARE(outcome.status, 0);
    // The folder is named as it was typed, not by its full path. Both subfolders are counted,
    // though b is empty.
    QCOMPARE(outcome.err,
             QStringLiteral("sorvane-batch: shelf にはファイルがありません。サブフォルダ 2 個は "
                            "--subfolders で追加できます\n"));
    // The one line is the summary, with no entry before it.
    QCOMPARE(lines(outcome.out).size(), 1);
    QVERIFY(!QFileInfo::exists(path(QStringLiteral("shelf/a/x.wv"))));
}

void TestBatchCommand::unreadableFolderIsAUsageError() {
    QDir().mkpath(path(QStringLiteral("locked")));
    wav(QStringLiteral("locked/a.wav"));
    // With write permission alone the folder can be neither listed nor entered by its owner.
    QVERIFY(QFile::setPermissions(path(QStringLiteral("locked")), QFileDevice::WriteOwner));
    // Root reads any folder: without the two capabilities it is held to the permission bits.
    QStringList arguments = {QStringLiteral("locked")};
    QString program = Program;
    if (::geteuid() == 0) {
        program = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
        if (program.isEmpty())
            QSKIP("no setpriv to run the program without the capability to read any folder");
        // The second prepend lands before the first, so the words are setpriv's option, then the
        // program, then its argument. Programs started under that bounding set cannot gain the two
        // capabilities, not even as root.
        arguments.prepend(Program);
        arguments.prepend(QStringLiteral("--bounding-set=-dac_override,-dac_read_search"));
    }
    QProcess process;
    process.setProcessEnvironment(environment());
    process.setWorkingDirectory(m_dir->path());
    process.start(program, arguments);
    QVERIFY(process.waitForFinished(60000));
    // The permissions come back before the results are compared: a failed comparison returns at
    // once, and the temporary folder could not be removed while locked. The last check needs them
    // too, since a file in a locked folder looks absent whether it is there or not.
    QFile::setPermissions(path(QStringLiteral("locked")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QCOMPARE(process.exitCode(), 2);
    QCOMPARE(QString::fromUtf8(process.readAllStandardError()),
             QStringLiteral("sorvane-batch: フォルダの中を読めません: %1\n")
                 .arg(path(QStringLiteral("locked"))));
    QVERIFY(!QFileInfo::exists(path(QStringLiteral("locked/a.wv"))));
}

void TestBatchCommand::quietAndVerbose() {
    wav(QStringLiteral("a.wav"));
    TestSupport::writeFile(path(QStringLiteral("damaged.wav")), QByteArray(4096, 'w'));

    const Outcome quiet =
        run({QStringLiteral("-q"), QStringLiteral("a.wav"), QStringLiteral("damaged.wav")});
    QCOMPARE(quiet.status, 1);
    // The failed entry alone, with the tool's reason.
    QCOMPARE(lines(quiet.out).size(), 1);
    QVERIFY2(quiet.out.startsWith(QStringLiteral("エラー  %1: ").arg(path("damaged.wav"))),
             qPrintable(quiet.out));

    const Outcome verbose = run({QStringLiteral("--verbose"), QStringLiteral("a.wav")});
    QCOMPARE(verbose.status, 0);
    const QStringList shown = lines(verbose.out);
    QCOMPARE(shown.first(), QStringLiteral("完了  ") + path("a.wav"));
    // The entry's whole log under it: the command that ran, what wavpack said, how it ended.
    QVERIFY2(shown[1].startsWith(QStringLiteral("    $ ")) && shown[1].contains(path("a.wav")),
             qPrintable(verbose.out));
    // These are wavpack's own words, in English among the Japanese messages, so they prove that
    // the tool's output is passed on.
    QVERIFY2(verbose.out.contains(QStringLiteral("    created ")), qPrintable(verbose.out));
}

void TestBatchCommand::englishDesktop() {
    wav(QStringLiteral("a.wav"));
    TestSupport::writeFile(path(QStringLiteral("notes.txt")), "notes");
    const QProcessEnvironment english = environment(QStringLiteral("en_US.UTF-8"));

    const Outcome outcome = run({QStringLiteral("a.wav"), QStringLiteral("notes.txt")}, english);
    QCOMPARE(outcome.status, 0);
    const QStringList shown = lines(outcome.out);
    QCOMPARE(shown.size(), 3);
    QCOMPARE(shown[0], QStringLiteral("Done  ") + path("a.wav"));
    // The list of accepted types follows, so the line is compared only up to where it starts.
    QVERIFY2(
        shown[1].startsWith(QStringLiteral("Skipped  %1: This mode takes ").arg(path("notes.txt"))),
        qPrintable(shown[1]));
    QVERIFY2(shown[2].startsWith(QStringLiteral("1 done · 1 skipped · ")), qPrintable(shown[2]));

    // Errors in the arguments are found before any entry runs, and must come in the user's
    // language just the same.
    const Outcome wrong = run(
        {QStringLiteral("--jobs"), QStringLiteral("0"), QStringLiteral("missing.wav")}, english);
    QCOMPARE(wrong.err, QStringLiteral("sorvane-batch: --jobs takes a number from 1 to 16, not "
                                       "\"0\"\nsorvane-batch: File or folder not found: "
                                       "missing.wav\n"));
}

// The tags come from a library of ours the program loads on their first use: beside the program
// as in the build tree, or in the library folder installed beside its own. Where there is none,
// the entry's log says so; the audio is compressed all the same.
void TestBatchCommand::tagLibraryFoundWhereInstalled_data() {
    // The folder is taken from the program's own. The row without a library has a null string,
    // which the test tells from "." with isNull.
    QTest::addColumn<QString>("libraryFolder"); // relative to the program's, none for no library
    QTest::addColumn<QString>("logged");
    QTest::newRow("beside the program") << "."
                                        << "タグ 1 項目、画像 0 枚を引き継ぎました";
    QTest::newRow("installed") << SORVANE_TAG_LIBRARY_DIR
                               << "タグ 1 項目、画像 0 枚を引き継ぎました";
    QTest::newRow("none") << QString()
                          << "引き継げませんでした: タグのライブラリを読み込めません: ";
}

void TestBatchCommand::tagLibraryFoundWhereInstalled() {
    QFETCH(QString, libraryFolder);
    QFETCH(QString, logged);
    const QString source = flac(QStringLiteral("a.flac"));
    // One tag and no picture, which gives the "1" and the "0" in the expected line of the log.
    QVERIFY(TestSupport::runsCleanly(QStringLiteral("metaflac"),
                                     {QStringLiteral("--set-tag=TITLE=冬の歌"), source}));
    // The program is copied into a folder of its own, because beside the original the library of
    // the build tree might be found, and the row without one would prove nothing.
    const QDir bin(path(QStringLiteral("bin")));
    QVERIFY(bin.mkpath(QStringLiteral(".")));
    const QString program = bin.filePath(QFileInfo(Program).fileName());
    // QFile::copy carries the permissions over, so the copy can be executed.
    QVERIFY(QFile::copy(Program, program));
    if (!libraryFolder.isNull()) {
        const QDir folder(bin.filePath(libraryFolder));
        // mkpath of "." creates the folder itself, with whatever parents it lacks.
        QVERIFY(folder.mkpath(QStringLiteral(".")));
        QVERIFY(QFile::copy(TagLibrary, folder.filePath(QFileInfo(TagLibrary).fileName())));
    }

    QProcess process;
    process.setProcessEnvironment(environment());
    process.setWorkingDirectory(m_dir->path());
    // The line about the tags is part of the entry's log, which is printed only with --verbose.
    process.start(program, {QStringLiteral("--verbose"), source});
    QVERIFY(process.waitForFinished(120000));
    const QString out = QString::fromUtf8(process.readAllStandardOutput());
    // The status is 0 in the row without a library too: tags that could not be carried over do not
    // make the entry fail.
    QCOMPARE(process.exitCode(), 0);
    QVERIFY2(lines(out).first() == QStringLiteral("完了  ") + source, qPrintable(out));
    // In the row without a library the expected text ends at a colon, and the loader's own reason
    // follows it, which differs between systems; hence the search within the output.
    QVERIFY2(out.contains(QStringLiteral("    ") + logged), qPrintable(out));
    // size() is 0 for a file that does not exist, so this one check covers a missing output and an
    // empty one.
    QVERIFY(QFileInfo(path(QStringLiteral("a.wv"))).size() > 0);
}

// The guiless form creates a QCoreApplication, so the test program needs no display either. The
// moc file is included below because a class with Q_OBJECT is defined in this source file and not
// in a header.
QTEST_GUILESS_MAIN(TestBatchCommand)
#include "tst_BatchCommand.moc"
