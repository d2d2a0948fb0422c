// The plan of one entry, from the options and what the file system and the running entries say:
// the whole command, the folder to make, the files it writes under the names chosen, or why it
// waits or is skipped. Plain tables: no process runs and no file is read.
#include "EntryPlan.h"

#include "Modes.h"

#include <QTest>

// Calls planEntry with made-up options and facts and compares the returned plan field by field
// with what a row expects. A _data slot fills the table and the test of the same name turns one
// row into BatchOptions and FileFacts, whose lambdas answer from the row instead of the disk. The
// rows share the fixed tool paths and depend on the defaults of BatchOptions for whatever a test
// leaves unset. The metatype declarations let the enums and the tags travel through test columns.
Q_DECLARE_METATYPE(ExistingFiles)
Q_DECLARE_METATYPE(EntryPlan::Action)
Q_DECLARE_METATYPE(CarriedTags)

namespace {

// The three paths differ, so a plan that picks the wrong tool fails the comparison of its program.
const ToolPaths Tools{QStringLiteral("/t/wavpack"), QStringLiteral("/t/wvunpack"),
                      QStringLiteral("/t/wvselfx")};

// What a row changes in the options of its tab, besides the tab and the existing-files choice.
enum Change {
    // Each value is a bit of its own, so a row can combine them with |; a further change needs the
    // next free bit, 8.
    None = 0,
    CorrectionFile = 1,
    SelfExtractor = 2,
    VerifyOnly = 4,
};

} // namespace

class TestEntryPlan : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs a _data slot first and then its test once for each row, matching the two by
    // name, so they must be renamed together.
    void plans_data();
    void plans();
    void selfExtractorFollowsTheChosenName();
    void tagsLeaveTheSourceToSorvane_data();
    void tagsLeaveTheSourceToSorvane();
};

// The values of a row are streamed in the order of the columns and must match their types, so a
// new column needs a value at the same place in every row.
void TestEntryPlan::plans_data() {
    // Held as an int, which needs no metatype; plans() casts it back to ModeTab.
    QTest::addColumn<int>("tab");
    QTest::addColumn<ExistingFiles>("choice");
    QTest::addColumn<int>("changes");
    QTest::addColumn<QString>("extraOptions");
    QTest::addColumn<QString>("outputFolder");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("storedExtension");
    QTest::addColumn<QStringList>("there");
    QTest::addColumn<QStringList>("running");
    QTest::addColumn<EntryPlan::Action>("action");
    // For a skipped entry the message shown, for a waiting one the bare path of the file it waits
    // for, empty for one that runs.
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QStringList>("words"); // after the program
    QTest::addColumn<QString>("folderToMake");
    QTest::addColumn<QString>("toolOutput");
    // The files the entry claims under their final names. It can be empty while toolOutput is not,
    // as when verifying or when the user's own words name the output.
    QTest::addColumn<QStringList>("files");

    using A = EntryPlan::Action;
    const auto R = ExistingFiles::Replace;
    const auto S = ExistingFiles::Skip;
    const auto K = ExistingFiles::KeepBoth;
    const QStringList nothing;

    QTest::newRow("not taken by the mode")
        << int(UnpackTab) << R << int(None) << ""
        << ""
        << "/m/a.wav"
        << "" << nothing << nothing << A::Skip << "このモードで扱うのは .wv です" << nothing << ""
        << "" << nothing;
    // The -t comes from the time stamp option that plans() turns on in every tab, the -y from the
    // choice to replace. There is no -o, because the output lies beside the source.
    QTest::newRow("lossless, as at a first start")
        << int(LosslessTab) << R << int(None) << ""
        << ""
        << "/m/a.wav"
        << "" << nothing << nothing << A::Run << "" << QStringList{"-t", "-y", "/m/a.wav"} << ""
        << "/m/a.wv" << QStringList{"/m/a.wv"};
    // "~" expands to the home folder and a slash is added at the end, so the tool takes the path
    // as a folder and names the file itself. The self-extractor adds a.exe to the files but no
    // word to this command, since a command of its own makes it.
    QTest::newRow("hybrid into a folder, every file of its own")
        << int(HybridTab) << R << int(CorrectionFile | SelfExtractor) << ""
        << "~/out"
        << "/m/a.wav"
        << "" << nothing << nothing << A::Run << ""
        << QStringList{"-b256", "-h", "-x3",      "-m", "-c",
                       "-t",    "-y", "/m/a.wav", "-o", QDir::homePath() + "/out/"}
        << QDir::homePath() + "/out/" << QDir::homePath() + "/out/a.wv"
        << QStringList{QDir::homePath() + "/out/a.wv", QDir::homePath() + "/out/a.wvc",
                       QDir::homePath() + "/out/a.exe"};
    QTest::newRow("replace, written by a running entry")
        << int(LosslessTab) << R << int(None) << ""
        << ""
        << "/m/a.wav"
        << "" << nothing << QStringList{"/m/a.wv"} << A::Wait << "/m/a.wv" << nothing << ""
        << "" << nothing;
    // One file of the entry is enough to skip it: a.wv is free here, but a.wvc is there, and the
    // reason names the one found.
    QTest::newRow("skip, the correction file there")
        << int(HybridTab) << S << int(CorrectionFile) << ""
        << ""
        << "/m/a.wav"
        << "" << QStringList{"/m/a.wvc"} << nothing << A::Skip
        << "出力先にファイルがあります: /m/a.wvc" << nothing << ""
        << "" << nothing;
    // Nothing is on disk yet, but a running entry will write the name. Replacing waits in the same
    // situation; skipping decides at once.
    QTest::newRow("skip, written by a running entry")
        << int(LosslessTab) << S << int(None) << ""
        << ""
        << "/m/a.wav"
        << "" << nothing << QStringList{"/m/a.wv"} << A::Skip
        << "同じ出力先に書く項目が実行中です: /m/a.wv" << nothing << ""
        << "" << nothing;
    // Without -y the tool asks before it overwrites, which protects a file that appears after the
    // plan was made.
    QTest::newRow("skip, nothing there: no -y")
        << int(LosslessTab) << S << int(None) << ""
        << ""
        << "/m/a.wav"
        << "" << nothing << nothing << A::Run << "" << QStringList{"-t", "/m/a.wav"} << ""
        << "/m/a.wv" << QStringList{"/m/a.wv"};
    // Numbering starts at 2. The new name has to be passed with -o, or the tool would write a.wv.
    QTest::newRow("keep both, the output there")
        << int(LosslessTab) << K << int(None) << ""
        << ""
        << "/m/a.wav"
        << "" << QStringList{"/m/a.wv"} << nothing << A::Run << ""
        << QStringList{"-t", "/m/a.wav", "-o", "/m/a (2).wv"} << ""
        << "/m/a (2).wv" << QStringList{"/m/a (2).wv"};
    // A name is free only if it is neither on disk nor being written: a.wv is there, "a (2).wv" is
    // running, so 3 is taken. The -o now holds a whole file name, yet the folder must still be
    // made.
    QTest::newRow("keep both, a folder and the next name running")
        << int(LosslessTab) << K << int(None) << ""
        << "/o"
        << "/m/a.wav"
        << "" << QStringList{"/o/a.wv"} << QStringList{"/o/a (2).wv"} << A::Run << ""
        << QStringList{"-t", "/m/a.wav", "-o", "/o/a (3).wv"} << "/o/"
        << "/o/a (3).wv" << QStringList{"/o/a (3).wv"};
    QTest::newRow("unpack restores the stored extension")
        << int(UnpackTab) << S << int(None) << ""
        << ""
        << "/m/a.wv"
        << "aiff" << nothing << nothing << A::Run << "" << QStringList{"-t", "/m/a.wv"} << ""
        << "/m/a.aiff" << QStringList{"/m/a.aiff"};
    // With no stored extension the output is taken to be .wav, so the a.wav already there is what
    // forces the number.
    QTest::newRow("unpack, nothing stored")
        << int(UnpackTab) << K << int(None) << ""
        << ""
        << "/m/a.wv"
        << "" << QStringList{"/m/a.wav"} << nothing << A::Run << ""
        << QStringList{"-t", "/m/a.wv", "-o", "/m/a (2).wav"} << ""
        << "/m/a (2).wav" << QStringList{"/m/a (2).wav"};
    // The chosen folder is neither made nor passed on, and the running entry that writes /m/a.wav
    // does not matter, because the plan claims no files. The -y is there in spite of the choice to
    // skip.
    QTest::newRow("verifying writes nothing and is never skipped")
        << int(UnpackTab) << S << int(VerifyOnly) << ""
        << "/o"
        << "/m/a.wv"
        << "" << nothing << QStringList{"/m/a.wav"} << A::Run << ""
        << QStringList{"-v", "-t", "-y", "/m/a.wv"} << ""
        << "/m/a.wav" << nothing;
    // Both a.wv and /x.wv are there and the choice is to skip, yet the entry runs: no name is
    // checked once the extra options hold an -o. Those words come before Sorvane's own, and
    // toolOutput still gives the usual name.
    QTest::newRow("the user's own -o: -y as always")
        << int(LosslessTab) << S << int(None) << "-o /x.wv"
        << ""
        << "/m/a.wav"
        << "" << QStringList{"/m/a.wv", "/x.wv"} << nothing << A::Run << ""
        << QStringList{"-o", "/x.wv", "-t", "-y", "/m/a.wav"} << ""
        << "/m/a.wv" << nothing;
    // The quotes are removed and the folder becomes one word. Unlike the unquoted /o above, it is
    // not reported as a folder to make, and keeping both gives no number although a.wv is there.
    QTest::newRow("the user's own quoted folder: -y as always")
        << int(LosslessTab) << K << int(None) << ""
        << "\"/a b/\""
        << "/m/a.wav"
        << "" << QStringList{"/m/a.wv"} << nothing << A::Run << ""
        << QStringList{"-t", "-y", "/m/a.wav", "-o", "/a b/"} << ""
        << "/m/a.wv" << nothing;
}

// The facts answer by looking up the row's lists, so a path in a row must be spelled exactly as
// planEntry builds it.
void TestEntryPlan::plans() {
    QFETCH(int, tab);
    QFETCH(ExistingFiles, choice);
    QFETCH(int, changes);
    QFETCH(QString, extraOptions);
    QFETCH(QString, outputFolder);
    QFETCH(QString, input);
    QFETCH(QString, storedExtension);
    QFETCH(QStringList, there);
    QFETCH(QStringList, running);

    BatchOptions options;
    options.activeTab = ModeTab(tab);
    options.existing = choice;
    // Turned on for all tabs, so the words of every row that runs contain -t.
    options.lossless.copyTimeStamp = options.hybrid.copyTimeStamp = options.unpack.copyTimeStamp =
        true;
    // Extra options reach the lossless tab only; a row for another tab would have no effect with
    // them.
    options.lossless.useExtraOptions = !extraOptions.isEmpty();
    options.lossless.extraOptions = extraOptions;
    options.hybrid.correctionFile = changes & CorrectionFile;
    // The hybrid and lossless tabs both have a self-extractor, while the correction file above
    // belongs to hybrid alone.
    options.lossless.selfExtractor = options.hybrid.selfExtractor = changes & SelfExtractor;
    options.unpack.verifyOnly = changes & VerifyOnly;
    options.lossless.outputFolder = options.hybrid.outputFolder = options.unpack.outputFolder =
        outputFolder;
    QStringList asked; // every stored extension the plan asked for
    // The lambdas hold references to locals of this function, so the facts must not outlive it.
    // The carriedTags fact is left out here; the tag test below supplies it.
    const FileFacts facts{
        .exists = [&](const QString &file) { return there.contains(file); },
        .writtenByRunning = [&](const QString &file) { return running.contains(file); },
        .storedExtension =
            [&](const QString &path) {
                asked << path;
                return storedExtension;
            },
    };

    // The result is dereferenced unchecked, so a row must name a tab that has a mode.
    const Mode &mode = *modeOfTab(tab);
    const EntryPlan plan = planEntry(mode, input, options, Tools, facts);
    QTEST(plan.action, "action");
    QTEST(plan.reason, "reason");
    QFETCH(QStringList, words);
    // The command is compared only for an entry that runs; the words of other rows are not looked
    // at.
    if (plan.action == EntryPlan::Action::Run) {
        // The mode holds a pointer to a member of ToolPaths, which picks its program out of the
        // three.
        QCOMPARE(plan.ExecCmd.program, Tools.*mode.tool);
        QCOMPARE(plan.ExecCmd.arguments, words);
        // The flag has no column: it must agree with the -y in the expected words, so "skip,
        // nothing there" expects false.
        QCOMPARE(plan.replace, words.contains(QStringLiteral("-y")));
    }
    // Compared for every action, so a skipped or waiting plan must leave the folder, the output
    // and the files empty.
    QTEST(plan.outputFolder, "folderToMake");
    QTEST(plan.toolOutput, "toolOutput");
    QTEST(plan.files, "files");
    // Only a mode that restores the stored extension reads it, and only of its input.
    QCOMPARE(asked, mode.restoresStoredExtension && mode.takes(input) ? QStringList{input}
                                                                      : QStringList());
}

// The self-extractor is made from the file the tool writes under the name chosen for it, and
// may replace an X.exe only where the entry may replace its files.
void TestEntryPlan::selfExtractorFollowsTheChosenName() {
    BatchOptions options;
    options.lossless.selfExtractor = true;
    options.existing = ExistingFiles::KeepBoth;
    // Only a.exe is taken; a.wv is free. The number must therefore come from looking at both
    // names.
    const FileFacts facts{
        .exists = [](const QString &file) { return file == QStringLiteral("/m/a.exe"); },
        .writtenByRunning = [](const QString &) { return false; },
        .storedExtension = [](const QString &) { return QString(); },
    };
    const EntryPlan plan =
        planEntry(*modeOfTab(LosslessTab), QStringLiteral("/m/a.wav"), options, Tools, facts);
    // Both files move to the same number, so the pair stays together although a.wv alone could
    // have kept its name.
    QCOMPARE(plan.files, QStringList({"/m/a (2).wv", "/m/a (2).exe"}));
    QCOMPARE(plan.selfExtractor.stub, Tools.selfExtractorStub);
    QCOMPARE(plan.selfExtractor.compressed, QStringLiteral("/m/a (2).wv"));
    QCOMPARE(plan.selfExtractor.target, QStringLiteral("/m/a (2).exe"));
    QVERIFY(!plan.replace);
    // The expected command is built with false, in line with the replace flag just checked.
    QCOMPARE(plan.selfExtractorCommand,
             SelfExtractorCmd(Tools, QStringLiteral("/m/a (2).wv"), false));
}

// A source with tags to carry is deleted and dated by Sorvane, once the tags were read back, so
// its tool is not asked to; a source without any gives the tool's command as before.
void TestEntryPlan::tagsLeaveTheSourceToSorvane_data() {
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("extraOptions");
    QTest::addColumn<CarriedTags>("tags"); // what the source's tags give
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QStringList>("files");
    // Whether the plan holds tags at all, which also decides if Sorvane or the tool deletes and
    // dates the source.
    QTest::addColumn<bool>("carried");
    QTest::addColumn<QString>("cueSheetFile");

    const CarriedTags title{.fields = {{QStringLiteral("TITLE"), {QStringLiteral("題名")}}}};
    // No field can be carried, only the name of a tag that was not; this still counts as something
    // to carry.
    const CarriedTags damaged{.notCarried = {QStringLiteral("ID3")}};
    const CarriedTags sheet{.fields = title.fields, .cueSheet = QStringLiteral("FILE \"a.flac\"")};
    const QStringList wv{"/m/a.wv"};
    // The tool writes a.tagging.wv, while the files list the final a.wv, the name other entries
    // must be checked against. Neither -d nor -t is passed.
    QTest::newRow("tagged WAV") << int(LosslessTab) << "/m/a.wav"
                                << "" << title
                                << QStringList{"-y", "/m/a.wav", "-o", "/m/a.tagging.wv"} << wv
                                << true << "";
    // With no fields to write the tool uses the final name directly, but -d and -t are still
    // withheld.
    QTest::newRow("damaged tag") << int(LosslessTab) << "/m/a.wav"
                                 << "" << damaged << QStringList{"-y", "/m/a.wav"} << wv << true
                                 << "";
    QTest::newRow("no tags") << int(LosslessTab) << "/m/a.wav"
                             << "" << CarriedTags() << QStringList{"-d", "-t", "-y", "/m/a.wav"}
                             << wv << false << "";
    // The source has a title, but the plan claims no output it could be written to, so the tool
    // keeps -d and -t.
    QTest::newRow("the user's own -o: nothing to tag")
        << int(LosslessTab) << "/m/a.wav"
        << "-o /x.wv" << title << QStringList{"-o", "/x.wv", "-d", "-t", "-y", "/m/a.wav"}
        << QStringList() << false << "";
    // The correction file comes from the defaults, as this test does not set it. Only the .wv is
    // given a temporary name; a.wvc is listed under its final one.
    QTest::newRow("hybrid") << int(HybridTab) << "/m/a.aiff"
                            << "" << title
                            << QStringList{"-b256", "-h", "-x3", "-m", "-c", "-y", "/m/a.aiff",
                                           "-o", "/m/a.tagging.wv"}
                            << QStringList{"/m/a.wv", "/m/a.wvc"} << true << "";
    // The sheet becomes a file of its own, a.cue, beside the audio, so the tool can write a.wav
    // without a temporary name.
    QTest::newRow("unpacked with its cue sheet")
        << int(UnpackTab) << "/m/a.wv"
        << "" << sheet << QStringList{"-y", "/m/a.wv"} << QStringList{"/m/a.wav", "/m/a.cue"}
        << true << "/m/a.cue";
    QTest::newRow("unpacked, tags without a cue sheet stay in the WavPack file")
        << int(UnpackTab) << "/m/a.wv"
        << "" << title << QStringList{"-d", "-t", "-y", "/m/a.wv"} << QStringList{"/m/a.wav"}
        << false << "";
}

void TestEntryPlan::tagsLeaveTheSourceToSorvane() {
    QFETCH(int, tab);
    QFETCH(QString, input);
    QFETCH(QString, extraOptions);
    QFETCH(CarriedTags, tags);
    BatchOptions options;
    options.activeTab = ModeTab(tab);
    // Deleting and dating are on in every tab, so a missing -d or -t in the words can only come
    // from the tags.
    options.lossless.deleteSource = options.hybrid.deleteSource = options.unpack.deleteSource =
        true;
    options.lossless.copyTimeStamp = options.hybrid.copyTimeStamp = options.unpack.copyTimeStamp =
        true;
    options.lossless.useExtraOptions = !extraOptions.isEmpty();
    options.lossless.extraOptions = extraOptions;
    // No name is taken and none is being written, so no row is skipped, numbered or made to wait.
    const FileFacts facts{
        .exists = [](const QString &) { return false; },
        .writtenByRunning = [](const QString &) { return false; },
        .storedExtension = [](const QString &) { return QStringLiteral("wav"); },
        .carriedTags = [&](const QString &) { return tags; },
    };
    const EntryPlan plan = planEntry(*modeOfTab(tab), input, options, Tools, facts);
    QCOMPARE(plan.action, EntryPlan::Action::Run);
    QTEST(plan.ExecCmd.arguments, "words");
    QTEST(plan.files, "files");
    QTEST(plan.tags.has_value(), "carried");
    // A plan without tags has nothing more to compare, and plan.tags must not be dereferenced
    // below; the cue sheet column of such a row is not read.
    if (!plan.tags)
        return;
    // QVERIFY leaves the function when it fails, so closing is known to be set before the lines
    // below dereference it.
    QVERIFY(plan.closing);
    QCOMPARE(plan.source, input);
    // The two wishes withheld from the tool must turn up here, or the source would be neither
    // deleted nor its time stamp copied.
    QVERIFY(plan.closing->deleteSource);
    QVERIFY(plan.closing->copyTimeStamp);
    QTEST(plan.tags->cueSheetFile, "cueSheetFile");
}

QTEST_GUILESS_MAIN(TestEntryPlan)
#include "tst_EntryPlan.moc"
