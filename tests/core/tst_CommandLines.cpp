/*
 * Checks the commands planned for the lossless, hybrid and unpack modes and for the self-extractor
 * step. The mode tests are tables: a row gives options and an input file, plannedCommand() turns
 * them into a command, and its words are compared with an expected command line split by
 * splitCommandLine(), so quoting in the expected text matters only for where words end. Nothing is
 * started there. Two of the self-extractor tests do run their command, on small files in a
 * temporary directory, and look at what it leaves behind.
 */
#include "CommandLineSplit.h"
#include "CommandLines.h"
#include "Modes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "TestSupport.h"

// Qt Test keeps table cells as QVariant, so a type used as a column has to be known to the
// meta-type system.
Q_DECLARE_METATYPE(LosslessOptions)
Q_DECLARE_METATYPE(HybridOptions)
Q_DECLARE_METATYPE(UnpackOptions)

namespace {

// These paths are only compared, not started; the tests that run a command use a stub file of
// their own.
const ToolPaths Tools{QStringLiteral("/opt/s/wavpack"), QStringLiteral("/opt/s/wvunpack"),
                      QStringLiteral("/opt/s/wvselfx")};

// Leaves out -t, so that a row shows just the words its own settings add.
LosslessOptions plainLossless() {
    LosslessOptions options;
    options.copyTimeStamp = false;
    return options;
}

// The words the mode of tab runs for input with these settings, to compare with the words of a
// command line in the tables.
QStringList wordsOrSkip(ModeTab tab, const BatchOptions &settings, const QString &input) {
    // No command means that the mode passes the input over. The marker has no blanks, so the
    // expected text "<skip>" splits into the same single word.
    const std::optional<Command> command = TestSupport::plannedCommand(tab, Tools, settings, input);
    return command ? QStringList{command->program} + command->arguments
                   : QStringList{QStringLiteral("<skip>")};
}

} // namespace

// Qt Test calls each function that has a partner ending in _data once for each row the partner
// adds.
class TestCommandLines : public QObject {
    Q_OBJECT
private slots:
    void lossless_data();
    void lossless();
    void hybrid_data();
    void hybrid();
    void unpack_data();
    void unpack();
    void outputChoice_data();
    void outputChoice();
    void selfExtractorBuildsTheExecutable();
    void selfExtractorLeavesWhatIsThere_data();
    void selfExtractorLeavesWhatIsThere();
    void selfExtractorFollowsTheOutput_data();
    void selfExtractorFollowsTheOutput();
};

void TestCommandLines::lossless_data() {
    QTest::addColumn<LosslessOptions>("options");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");

    // The -y here and in the rows below comes from the default choice for existing files, which
    // these tables leave alone.
    QTest::newRow("Normal, nothing checked") << plainLossless() << "/m/a.wav"
                                             << R"("/opt/s/wavpack" -y "/m/a.wav")";
    const char *modeWords[] = {"-f ", "", "-h ", "-hh "};
    // Mode -1 stands for nothing chosen and adds no word, just as mode 1 does. It must not be used
    // as an index, hence the test for a negative mode below; mode 2, for example, gives "-h -y".
    for (int mode = -1; mode <= 3; ++mode) {
        LosslessOptions options = plainLossless();
        options.mode = mode;
        QTest::addRow("mode %d", mode)
            << options << "/m/a.wav"
            << QString(R"("/opt/s/wavpack" %1-y "/m/a.wav")").arg(mode < 0 ? "" : modeWords[mode]);
    }
    LosslessOptions all = plainLossless();
    all.mode = 2;
    all.useExtraOptions = true;
    all.extraOptions = QStringLiteral("-x4");
    all.deleteSource = true;
    all.copyTimeStamp = true;
    all.rawMode = true;
    // Adds no word to the expected line: the executable is built by a separate command, the one
    // SelfExtractorCmd() makes.
    all.selfExtractor = true;
    QTest::newRow("every option in order")
        << all << "/m/a.wav"
        << R"("/opt/s/wavpack" -h -x4 -d -t -y --raw-pcm "/m/a.wav")";

    LosslessOptions emptyExtra = plainLossless();
    emptyExtra.useExtraOptions = true;
    // The two blanks in the expected text split like one. Empty extra options must add no word at
    // all, since an empty argument would reach the tool as a file name.
    QTest::newRow("extra options with empty text") << emptyExtra << "/m/a.wav"
                                                   << R"("/opt/s/wavpack"  -y "/m/a.wav")";

    // Typed text is split on its own: an open quote cannot swallow the words after it.
    LosslessOptions openQuote = plainLossless();
    openQuote.useExtraOptions = true;
    // The stray quote disappears and -x remains; -y and the input file stay words of their own.
    openQuote.extraOptions = QStringLiteral("-x\"");
    QTest::newRow("extra options with an open quote") << openQuote << "/m/a.wav"
                                                      << R"("/opt/s/wavpack" -x -y "/m/a.wav")";

    LosslessOptions hidden = plainLossless();
    hidden.runMinimized = false;
    QTest::newRow("hidden box changes nothing") << hidden << "/m/a.wav"
                                                << R"("/opt/s/wavpack" -y "/m/a.wav")";

    // Our -o always passes a folder: the delimiter is added and "~" is the home folder.
    const QString home = QDir::homePath();
    // A plain folder gets a trailing delimiter and, for "~" or "~/", the home folder. Text the
    // user quoted is kept as typed, with neither: "~/a b" in quotes stays as it is. Text that
    // starts with a dash is taken as options, so no second -o is put in front. The tails that
    // contain the home folder go through quoteArgument(), because that path may hold blanks.
    const struct {
        const char *name;
        QString folder, expectedTail;
    } folders[] = {
        {"output folder plain", "/music/out/", " -o /music/out/"},
        {"output folder without a trailing delimiter", "/music/out", " -o /music/out/"},
        {"output folder relative", "out", " -o out/"},
        {"output folder with spaces", "/my music/", R"( -o "/my music/")"},
        {"output folder ~", "~", " -o " + quoteArgument(home + "/")},
        {"output folder under ~", "~/mu sic", " -o " + quoteArgument(home + "/mu sic/")},
        {"output folder ~name stays a name", "~me/x", " -o ~me/x/"},
        {"output folder with ~ inside", "/a/~/b", " -o /a/~/b/"},
        {"output folder quoted by the user", R"("/my music/")", R"( -o "/my music/")"},
        {"output folder quoted by the user, no delimiter", R"("~/a b")", R"( -o "~/a b")"},
        {"output folder starting with a dash", "-o /x/y.wv", R"( -o /x/y.wv)"},
    };
    for (const auto &folder : folders) {
        LosslessOptions options = plainLossless();
        options.outputFolder = folder.folder;
        QTest::newRow(folder.name)
            << options << "/m/a.wav"
            << QString(R"("/opt/s/wavpack" -y "/m/a.wav")") + folder.expectedTail;
    }

    // The extension is matched without regard to case, and the name is passed on as it was
    // written.
    QTest::newRow("upper-case extension") << plainLossless() << "/m/A.WAV"
                                          << R"("/opt/s/wavpack" -y "/m/A.WAV")";
    // Every other format wavpack reads gets the command a WAV file gets.
    for (const char *input :
         {"/m/a.aif", "/m/a.aiff", "/m/a.caf", "/m/a.w64", "/m/a.dff", "/m/a.dsf", "/m/A.AIFF"})
        QTest::addRow("takes %s", input) << all << input
                                         << QString(R"("/opt/s/wavpack" -h -x4 -d -t -y )"
                                                    R"(--raw-pcm "%1")")
                                                .arg(input);
    // The last extension of the file name decides: a.wav.txt is no WAV file, and a dot in a
    // folder's name, as in /m.wav/noext, does not count.
    for (const char *input : {"/m/a.wv", "/m/a.wvc", "/m/noext", "/m.wav/noext", "/m/a.wav.txt"})
        QTest::addRow("skips %s", input) << plainLossless() << input << "<skip>";

    // In the expected text \" stands for a quote inside the word, while the backslash before .wav
    // is an ordinary character, as no quote follows it.
    QTest::newRow("quote and backslashes in the name")
        << plainLossless() << R"(/m/say "hi"\.wav)"
        << R"("/opt/s/wavpack" -y "/m/say \"hi\"\.wav")";
    // Both are raw strings with two backslashes. No quote follows them directly, so they are not
    // halved, and the name keeps both.
    QTest::newRow("name ending in a backslash before the quote")
        << plainLossless() << R"(/m/x\\.wav)"
        << R"("/opt/s/wavpack" -y "/m/x\\.wav")";
}

void TestCommandLines::lossless() {
    QFETCH(LosslessOptions, options);
    QFETCH(QString, input);
    QFETCH(QString, expected);
    // Only the lossless part is set; the other settings keep their defaults.
    BatchOptions settings;
    settings.lossless = options;
    QCOMPARE(wordsOrSkip(LosslessTab, settings, input), splitCommandLine(expected));
}

void TestCommandLines::hybrid_data() {
    QTest::addColumn<HybridOptions>("options");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");

    // Default hybrid options are not bare: they bring a bit rate, high quality, extra options, the
    // correction file and the time stamp.
    QTest::newRow("first-start defaults")
        << HybridOptions() << "/m/a.wav"
        << R"("/opt/s/wavpack" -b256 -h -x3 -m -c -t -y "/m/a.wav")";

    // With the rate empty, -b remains without a number rather than vanishing. The quality None
    // adds no word.
    HybridOptions bare;
    bare.bitRate.clear();
    bare.quality = HybridQuality::None;
    bare.useExtraOptions = false;
    bare.correctionFile = false;
    bare.copyTimeStamp = false;
    QTest::newRow("empty bit rate") << bare << "/m/a.wav"
                                    << R"("/opt/s/wavpack" -b -y "/m/a.wav")";

    const struct {
        int quality;
        const char *word;
    } qualities[] = {{HybridQuality::Normal, ""},
                     {HybridQuality::High, "-h "},
                     {HybridQuality::VeryHigh, "-hh "}};
    for (const auto &q : qualities) {
        // Starting from the bare options, only the rate and the quality can add words: High gives
        // "-b320 -h -y".
        HybridOptions options = bare;
        options.bitRate = QStringLiteral("320");
        options.quality = q.quality;
        QTest::addRow("quality %d", q.quality)
            << options << "/m/a.wav"
            << QString(R"("/opt/s/wavpack" -b320 %1-y "/m/a.wav")").arg(q.word);
    }

    // The quality stays None from the bare options, so no -h appears. The extra text "-x3 -m" has
    // to arrive as two words, and the folder comes after the input file.
    HybridOptions every = bare;
    every.bitRate = QStringLiteral("256");
    every.useExtraOptions = true;
    every.extraOptions = QStringLiteral("-x3 -m");
    every.correctionFile = true;
    every.deleteSource = true;
    every.copyTimeStamp = true;
    // Neither this nor runMinimized may change the words of the command.
    every.selfExtractor = true;
    every.runMinimized = false;
    every.outputFolder = QStringLiteral("/out/");
    QTest::newRow("every option in order")
        << every << "/m/a.wav"
        << R"("/opt/s/wavpack" -b256 -x3 -m -c -d -t -y "/m/a.wav" -o /out/)";

    QTest::newRow("skips .wv") << HybridOptions() << "/m/a.wv"
                               << "<skip>";
    // The same full set of options for each format: the input's extension changes nothing but the
    // file name. The last one is in upper case.
    for (const char *input :
         {"/m/a.aif", "/m/a.aiff", "/m/a.caf", "/m/a.w64", "/m/a.dff", "/m/a.dsf", "/m/a.DSF"})
        QTest::addRow("takes %s", input)
            << every << input
            << QString(R"("/opt/s/wavpack" -b256 -x3 -m -c -d -t -y "%1" -o /out/)").arg(input);
}

void TestCommandLines::hybrid() {
    QFETCH(HybridOptions, options);
    QFETCH(QString, input);
    QFETCH(QString, expected);
    BatchOptions settings;
    settings.hybrid = options;
    QCOMPARE(wordsOrSkip(HybridTab, settings, input), splitCommandLine(expected));
}

void TestCommandLines::unpack_data() {
    QTest::addColumn<UnpackOptions>("options");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");

    // Unpacking starts with just the time stamp set, unlike the hybrid defaults above.
    QTest::newRow("first-start defaults") << UnpackOptions() << "/m/a.wv"
                                          << R"("/opt/s/wvunpack" -t -y "/m/a.wv")";

    UnpackOptions every;
    every.useExtraOptions = true;
    every.extraOptions = QStringLiteral("-m");
    every.deleteSource = true;
    // The blank must not split the folder: it has to arrive as one word after -o.
    every.outputFolder = QStringLiteral("/out dir/");
    QTest::newRow("every option in order")
        << every << "/m/a.WV"
        << R"("/opt/s/wvunpack" -m -d -t -y "/m/a.WV" -o "/out dir/")";

    UnpackOptions folder;
    folder.copyTimeStamp = false;
    folder.outputFolder = QStringLiteral("/out");
    QTest::newRow("output folder without a trailing delimiter")
        << folder << "/m/a.wv"
        << R"("/opt/s/wvunpack" -y "/m/a.wv" -o /out/)";

    // Verifying writes no output file, so -v is added and -o is dropped although a folder is
    // typed.
    UnpackOptions verify;
    verify.verifyOnly = true;
    verify.outputFolder = QStringLiteral("/out/");
    QTest::newRow("verify only drops the output folder")
        << verify << "/m/a.wv"
        << R"("/opt/s/wvunpack" -v -t -y "/m/a.wv")";

    // The source formats that the packing modes take are passed over here, and so is a correction
    // file, which is no input by itself.
    for (const char *input : {"/m/a.wav", "/m/a.wvc", "/m/a", "/m/a.aif", "/m/a.aiff", "/m/a.caf",
                              "/m/a.w64", "/m/a.dff", "/m/a.dsf"})
        QTest::addRow("skips %s", input) << UnpackOptions() << input << "<skip>";
}

void TestCommandLines::unpack() {
    QFETCH(UnpackOptions, options);
    QFETCH(QString, input);
    QFETCH(QString, expected);
    BatchOptions settings;
    settings.unpack = options;
    QCOMPARE(wordsOrSkip(UnpackTab, settings, input), splitCommandLine(expected));
}

void TestCommandLines::selfExtractorBuildsTheExecutable() {
    // The command joins stub and X.wv into X.exe; run it for real on awkward names.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // A name that a shell would take apart: a command substitution, quotes, a backslash, a line
    // break, a leading dash and a non-ASCII letter.
    const QString base = dir.filePath(QStringLiteral("-$(touch pwned) \"q\" \\ é\nx"));
    auto write = [](const QString &path, const QByteArray &bytes) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    const QString stub = dir.filePath(QStringLiteral("stub it"));
    write(stub, "STUB");
    write(base + QStringLiteral(".wv"), "wvpkDATA");
    // Joining needs only the stub, so the paths of the other two tools can stay empty.
    const ToolPaths tools{QString(), QString(), stub};

    const Command command = SelfExtractorCmd(tools, base + QStringLiteral(".wv"), true).value();
    // The three files are arguments 3 to 5, in the order stub, compressed file, executable. Each
    // is a word of its own, so its characters need no quoting.
    QCOMPARE(command.arguments.mid(3, 3),
             QStringList({stub, base + QStringLiteral(".wv"), base + QStringLiteral(".exe")}));
    QCOMPARE(QProcess::execute(command.program, command.arguments), 0);

    QFile exe(base + QStringLiteral(".exe"));
    QVERIFY(exe.open(QIODevice::ReadOnly));
    // The stub has to come first, followed directly by the compressed data, with nothing between
    // or after.
    QCOMPARE(exe.readAll(), QByteArray("STUBwvpkDATA"));
    QVERIFY(exe.permissions() & QFileDevice::ExeOwner);
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("pwned"))));
    // The three are the stub, the .wv and the .exe.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 3); // no temporary left

    // A missing compressed file fails and leaves no executable behind.
    const Command missing =
        SelfExtractorCmd(tools, dir.filePath(QStringLiteral("none.wv")), true).value();
    QVERIFY(QProcess::execute(missing.program, missing.arguments) != 0);
    // Still the same three files: the failed run added nothing.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 3);
}

void TestCommandLines::outputChoice_data() {
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("typedFolder");
    QTest::addColumn<int>("existing"); // the choice for existing files
    QTest::addColumn<QStringList>("there");
    QTest::addColumn<QString>("expected");

    // The column holds plain int, so the enum values are converted here and turned back in
    // outputChoice().
    const int replace = int(ExistingFiles::Replace), skip = int(ExistingFiles::Skip),
              keepBoth = int(ExistingFiles::KeepBoth);
    QTest::newRow("lossless, replace") << int(LosslessTab) << "" << replace << QStringList()
                                       << R"("/opt/s/wavpack" -t -y "/m/a.wav")";
    // Skip drops -y from the command. Nothing is listed as existing, so the file itself is still
    // processed.
    QTest::newRow("lossless, no -y")
        << int(LosslessTab) << "" << skip << QStringList() << R"("/opt/s/wavpack" -t "/m/a.wav")";
    QTest::newRow("lossless, no -y, folder") << int(LosslessTab) << "/out" << skip << QStringList()
                                             << R"("/opt/s/wavpack" -t "/m/a.wav" -o /out/)";
    // The name /o u t/a.wv is taken, so -o gets a full file name with the next free number instead
    // of a folder.
    QTest::newRow("lossless, a file in place of the folder")
        << int(LosslessTab) << "/o u t" << keepBoth << QStringList{"/o u t/a.wv"}
        << R"("/opt/s/wavpack" -t "/m/a.wav" -o "/o u t/a (2).wv")";
    // A number is free only if both hybrid outputs are: a.wv is taken, and a (2).wvc blocks 2
    // although a (2).wv does not exist, so 3 is used.
    QTest::newRow("hybrid, a file beside the source")
        << int(HybridTab) << "" << keepBoth << QStringList{"/m/a.wv", "/m/a (2).wvc"}
        << R"("/opt/s/wavpack" -b256 -h -x3 -m -c -t "/m/a.wav" -o "/m/a (3).wv")";
    QTest::newRow("unpack, no -y")
        << int(UnpackTab) << "" << skip << QStringList() << R"("/opt/s/wvunpack" -t "/m/a.wv")";
    // The name to look for needs the extension stored in the compressed file, here aiff, as a.wv
    // itself does not tell it.
    QTest::newRow("unpack, a file")
        << int(UnpackTab) << "/x" << keepBoth << QStringList{"/x/a.aiff"}
        << R"("/opt/s/wvunpack" -t "/m/a.wv" -o "/x/a (2).aiff")";
}

void TestCommandLines::outputChoice() {
    QFETCH(int, tab);
    QFETCH(QString, typedFolder);
    QFETCH(int, existing);
    QFETCH(QStringList, there);
    QFETCH(QString, expected);
    BatchOptions settings;
    settings.lossless = plainLossless();
    settings.lossless.copyTimeStamp = true;
    // All three modes get the typed folder, so the row's tab alone decides which of them is used.
    settings.lossless.outputFolder = typedFolder;
    settings.hybrid.outputFolder = typedFolder;
    settings.unpack.outputFolder = typedFolder;
    settings.existing = ExistingFiles(existing);
    // The disk is not consulted: the facts start from nothing existing, and the two that matter
    // here are replaced, exists by the row's list and storedExtension by a fixed answer.
    FileFacts facts = TestSupport::nothingThere();
    facts.exists = [&there](const QString &file) { return there.contains(file); };
    facts.storedExtension = [](const QString &) { return QStringLiteral("aiff"); };
    const QString input = tab == UnpackTab ? QStringLiteral("/m/a.wv") : QStringLiteral("/m/a.wav");
    const std::optional<Command> command =
        TestSupport::plannedCommand(ModeTab(tab), Tools, settings, input, facts);
    // Has to come before the command is used, since reading an empty optional is undefined.
    QVERIFY(command);
    QCOMPARE(QStringList{command->program} + command->arguments, splitCommandLine(expected));
}

void TestCommandLines::selfExtractorLeavesWhatIsThere_data() {
    QTest::addColumn<bool>("replace");
    QTest::addColumn<QString>("there"); // "", "file", "link to nowhere", "folder"
    QTest::addColumn<bool>("withoutLinks");
    QTest::addColumn<bool>("made");

    // The six cases run once with links and once without, because keeping what is there has to
    // work on both kinds of file system. The suffix keeps the row names apart.
    for (const bool withoutLinks : {false, true}) {
        const char *fs = withoutLinks ? ", file system without links" : "";
        QTest::addRow("replace, nothing there%s", fs) << true << "" << withoutLinks << true;
        QTest::addRow("replace, a file there%s", fs) << true << "file" << withoutLinks << true;
        QTest::addRow("keep, nothing there%s", fs) << false << "" << withoutLinks << true;
        QTest::addRow("keep, a file there%s", fs) << false << "file" << withoutLinks << false;
        QTest::addRow("keep, a link to nowhere there%s", fs)
            << false << "link to nowhere" << withoutLinks << false;
        QTest::addRow("keep, a folder there%s", fs) << false << "folder" << withoutLinks << false;
    }
}

void TestCommandLines::selfExtractorLeavesWhatIsThere() {
    QFETCH(bool, replace);
    QFETCH(QString, there);
    QFETCH(bool, withoutLinks);
    QFETCH(bool, made);

    const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
    // Only the rows that need strace are skipped; the others still run without it.
    if (withoutLinks && strace.isEmpty())
        QSKIP("strace is not installed (scripts/setup installs it): link() cannot be refused");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    auto write = [](const QString &path, const QByteArray &bytes) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    const QString stub = dir.filePath(QStringLiteral("stub"));
    const QString compressed = dir.filePath(QStringLiteral("-x \"y\".wv"));
    const QString exe = dir.filePath(QStringLiteral("-x \"y\".exe"));
    write(stub, "STUB");
    write(compressed, "wvpkDATA");
    // For an empty string nothing is created, so the name of the executable is free.
    if (there == QLatin1String("file"))
        write(exe, "OLD");
    else if (there == QLatin1String("link to nowhere"))
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("nowhere")), exe));
    else if (there == QLatin1String("folder"))
        QVERIFY(QDir().mkdir(exe));
    // Hidden and System are needed to see everything: a temporary file may start with a dot, and a
    // link to nowhere is listed only with System.
    const auto names = [&dir] {
        return QDir(dir.path())
            .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                       QDir::Name);
    };
    // Taken after the row's files are made and before the command runs, so any difference is the
    // command's doing.
    const QStringList before = names();

    const Command command =
        SelfExtractorCmd({QString(), QString(), stub}, compressed, replace).value();
    QProcess process;
    // Both streams are read as one, so the check for the message need not know which of them
    // carried it.
    process.setProcessChannelMode(QProcess::MergedChannels);
    // With -f strace also follows the programs the command starts, and makes link() and linkat()
    // fail with EPERM in each. Its own log goes to /dev/null, so it does not mix with the output,
    // and it ends with the exit code of the command it ran.
    if (withoutLinks) {
        // As on FAT: the file system refuses a second name for a file.
        process.start(strace, QStringList{"-f", "-o", "/dev/null", "-e",
                                          "inject=link,linkat:error=EPERM", command.program} +
                                  command.arguments);
    } else {
        process.start(command.program, command.arguments);
    }
    QVERIFY(process.waitForFinished(30000));
    const QByteArray said = process.readAll();
    // Success must be reported exactly when the executable was made; keeping an existing one
    // counts as a failure.
    QCOMPARE(process.exitCode() == 0, made);

    QFileInfo result(exe);
    if (made) {
        QFile file(exe);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The whole content is compared, so in the replace row nothing of "OLD" may be left.
        QCOMPARE(file.readAll(), QByteArray("STUBwvpkDATA"));
        QVERIFY(file.permissions() & QFileDevice::ExeOwner);
    } else {
        QVERIFY2(said.contains("already exists."), said.constData());
        if (there == QLatin1String("file")) {
            QFile file(exe);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), QByteArray("OLD"));
        }
        // Checked both ways: the link is still a link, and a file or folder has not become one.
        // Testing for existence would not do, as that follows the link and finds nothing.
        QCOMPARE(result.isSymLink(), there == QLatin1String("link to nowhere"));
        // A move or link onto a folder's name can land inside the folder, so it has to be still
        // empty.
        if (there == QLatin1String("folder"))
            QVERIFY(QDir(exe).isEmpty());
    }
    // Nothing else appeared: no temporary file is left.
    QStringList after = before;
    // In the rows where something stood there already the name is in the list; otherwise the run
    // made it, and it is the one new entry allowed.
    if (!after.contains(QFileInfo(exe).fileName()))
        after << QFileInfo(exe).fileName();
    // The added name is at the end, while names() returns a sorted list.
    after.sort();
    QCOMPARE(names(), after);
}

void TestCommandLines::selfExtractorFollowsTheOutput_data() {
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("typedFolder");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expectedBase"); // X.wv and X.exe without their extensions

    // Only the last extension is taken off: a.b.wav gives a.b.wv and a.b.exe.
    QTest::newRow("no folder: beside the source") << int(LosslessTab) << ""
                                                  << "/m/a.b.wav"
                                                  << "/m/a.b";
    QTest::newRow("typed folder") << int(LosslessTab) << "/out"
                                  << "/m/a.b.wav"
                                  << "/out/a.b";
    // The "~" has to be resolved as it is for the packing command, or the step would look for the
    // .wv in another place.
    QTest::newRow("hybrid, folder under ~") << int(HybridTab) << "~/out/"
                                            << "/m/a.WAV" << QDir::homePath() + "/out/a";
    // All of .wav counts as the extension, which leaves an empty base name: the files are /out/.wv
    // and /out/.exe.
    QTest::newRow("hidden name") << int(HybridTab) << "/out/"
                                 << "/m/.wav"
                                 << "/out/";
    // The user's own options are not read for a folder: the step looks beside the source.
    QTest::newRow("user's own -o") << int(LosslessTab) << "-o /out/"
                                   << "/m/a.wav"
                                   << "/m/a";
    // Quoted text is not read as a folder here either, so the base falls back to the source's own
    // place.
    QTest::newRow("folder quoted by the user") << int(LosslessTab) << R"("/o u t/")"
                                               << "/m/a.wav"
                                               << "/m/a";
}

void TestCommandLines::selfExtractorFollowsTheOutput() {
    QFETCH(int, tab);
    QFETCH(QString, typedFolder);
    QFETCH(QString, input);
    QFETCH(QString, expectedBase);
    BatchOptions settings;
    settings.activeTab = ModeTab(tab);
    // Both packing modes get the text; the mode found for the tab reads its own.
    settings.lossless.outputFolder = typedFolder;
    settings.hybrid.outputFolder = typedFolder;
    const Mode *mode = modeOfTab(tab);
    // No usable folder becomes an empty string, for which outputPath() gives a path beside the
    // source.
    const QString folder = mode->outputFolder(settings).folder.value_or(QString());
    const Command command = SelfExtractorCmd(Tools, mode->outputPath(input, folder), true).value();
    // The executable takes its folder and base name from the .wv, so the two must differ in their
    // extension alone.
    QCOMPARE(command.arguments.mid(3, 3),
             QStringList({Tools.selfExtractorStub, expectedBase + QStringLiteral(".wv"),
                          expectedBase + QStringLiteral(".exe")}));
}

QTEST_GUILESS_MAIN(TestCommandLines)
#include "tst_CommandLines.moc"
