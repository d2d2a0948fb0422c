// The files an entry writes, named before it starts: the numbered names of "keep both", the
// user's own outputs, and the plan for each choice.
#include "Modes.h"
#include "OutputFiles.h"

#include <QTest>

// Registers the enum with Qt's meta-type system, so that it can be a column type in addColumn()
// and QFETCH().
Q_DECLARE_METATYPE(ExistingFiles)
Q_DECLARE_METATYPE(OutputPlan::Action)

class TestOutputFiles : public QObject {
    Q_OBJECT
private slots:
    void numberedPaths_data();
    void numberedPaths();
    void entryFilesFollowTheOutput();
    void userOutputs_data();
    void userOutputs();
    void plans_data();
    void plans();
};

// The number goes before the last dot of the file name, after a blank and in parentheses.
void TestOutputFiles::numberedPaths_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("expected");

    QTest::newRow("plain") << "/m/a.wv" << 2 << "/m/a (2).wv";
    QTest::newRow("dots in the name") << "/m/a.b.wvc" << 3 << "/m/a.b (3).wvc";
    // A dot in the folder is no extension, so the number goes at the very end.
    QTest::newRow("dot in the folder only") << "/m.d/a" << 2 << "/m.d/a (2)";
    // The name is nothing but an extension, so the number lands in front of it and the new name
    // begins with a blank.
    QTest::newRow("hidden name") << "/m/.wv" << 12 << "/m/ (12).wv";
    // A number already in the name is treated as part of it and is not counted up.
    QTest::newRow("blank and parenthesis") << "/m/a (2).wav" << 2 << "/m/a (2) (2).wav";
}

void TestOutputFiles::numberedPaths() {
    QFETCH(QString, path);
    QFETCH(int, number);
    QFETCH(QString, expected);
    QCOMPARE(numberedPath(path, number), expected);
}

void TestOutputFiles::entryFilesFollowTheOutput() {
    QCOMPARE(entryFiles(QStringLiteral("/o/a.wv"), false, false), QStringList{"/o/a.wv"});
    // The first flag adds the .wvc file and the second the .exe. The output itself comes first, an
    // order the plans below rely on when they name a file.
    QCOMPARE(entryFiles(QStringLiteral("/o/a.wv"), true, true),
             QStringList({"/o/a.wv", "/o/a.wvc", "/o/a.exe"}));
    // Only the last extension is exchanged, so "a.b.wv" gives "a.b.exe" and not "a.exe".
    QCOMPARE(entryFiles(QStringLiteral("/o/a.b.wv"), false, true),
             QStringList({"/o/a.b.wv", "/o/a.b.exe"}));
}

// The last column is true when the words before the input could send the output somewhere the
// program did not choose.
void TestOutputFiles::userOutputs_data() {
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("typed");   // extra options
    QTest::addColumn<QString>("bitRate"); // hybrid only
    QTest::addColumn<QString>("folderText");
    QTest::addColumn<QString>("input");
    QTest::addColumn<bool>("leftToUser");

    const QString wav = QStringLiteral("/m/o.wav");
    QTest::newRow("lossless, nothing typed") << int(LosslessTab) << ""
                                             << ""
                                             << "" << wav << false;
    QTest::newRow("hybrid defaults") << int(HybridTab) << "-x3 -m"
                                     << "256"
                                     << "" << wav << false;
    // A plain folder from the tab's own setting is still our output, not the user's.
    QTest::newRow("our own output folder") << int(LosslessTab) << ""
                                           << ""
                                           << "/out" << wav << false;
    // Long options contain the letter o too, but after two dashes it does not mean -o.
    QTest::newRow("long options") << int(LosslessTab) << "--pre-quantize=16 --no-overwrite"
                                  << ""
                                  << "" << wav << false;
    // The input's name looks like an option, yet as the input it must not be read as one.
    QTest::newRow("input named like an option") << int(LosslessTab) << "-m"
                                                << ""
                                                << ""
                                                << "/m/-o.wav" << false;
    QTest::newRow("typed -o") << int(LosslessTab) << "-o /x/y.wv"
                              << ""
                              << "" << wav << true;
    // Single-letter options can be joined, so the o has to be found inside "-mo" as well.
    QTest::newRow("o in a cluster") << int(LosslessTab) << "-mo /x/y.wv"
                                    << ""
                                    << "" << wav << true;
    // A typed word that is no option is a further file for the tool, which counts as the user's
    // doing.
    QTest::newRow("another file") << int(LosslessTab) << "other.wav"
                                  << ""
                                  << "" << wav << true;
    // The bit rate is free text too: "256 /x/y.wv" carries a second word that names a file.
    QTest::newRow("a word in the bit rate") << int(HybridTab) << ""
                                            << "256 /x/y.wv"
                                            << "" << wav << true;
    QTest::newRow("folder text of options") << int(LosslessTab) << ""
                                            << ""
                                            << "-o /x/y.wv" << wav << true;
    // Quotes in the folder text make it the user's own words, even though they enclose a folder.
    QTest::newRow("folder text quoted") << int(UnpackTab) << ""
                                        << ""
                                        << R"("/x y/")"
                                        << "/m/a.wv" << true;
    QTest::newRow("unpack, typed -o") << int(UnpackTab) << "-o /x/"
                                      << ""
                                      << ""
                                      << "/m/a.wv" << true;
}

void TestOutputFiles::userOutputs() {
    QFETCH(int, tab);
    QFETCH(QString, typed);
    QFETCH(QString, bitRate);
    QFETCH(QString, folderText);
    QFETCH(QString, input);
    QFETCH(bool, leftToUser);

    BatchOptions settings;
    // All three tabs get the same texts, so a row only has to name its tab. The extra options are
    // switched on so that the typed text can take part.
    settings.lossless.useExtraOptions = settings.hybrid.useExtraOptions =
        settings.unpack.useExtraOptions = true;
    settings.lossless.extraOptions = settings.hybrid.extraOptions = settings.unpack.extraOptions =
        typed;
    settings.hybrid.bitRate = bitRate;
    settings.lossless.outputFolder = settings.hybrid.outputFolder = settings.unpack.outputFolder =
        folderText;
    const Mode *mode = modeOfTab(tab);
    // The command is built but not run, so the tool's path need not exist.
    const Command upToInput =
        mode->command(QStringLiteral("/t/tool"), settings, true, false, input);
    QCOMPARE(outputLeftToUser(upToInput, mode->outputFolder(settings)), leftToUser);
}

// "there" lists the files that exist and "running" those another entry is still writing. "file" is
// the one the plan points to: the obstacle when it waits or skips, the new first name when it
// renames.
void TestOutputFiles::plans_data() {
    QTest::addColumn<ExistingFiles>("choice");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("there");
    QTest::addColumn<QStringList>("running");
    QTest::addColumn<OutputPlan::Action>("action");
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("replace");
    QTest::addColumn<QStringList>("planned");

    const QStringList hybrid = {"/o/a.wv", "/o/a.wvc", "/o/a.exe"};
    // The files of an entry share one number, so that they still belong together by name.
    const QStringList second = {"/o/a (2).wv", "/o/a (2).wvc", "/o/a (2).exe"};
    const QStringList third = {"/o/a (3).wv", "/o/a (3).wvc", "/o/a (3).exe"};
    using A = OutputPlan;
    const auto R = ExistingFiles::Replace;
    const auto S = ExistingFiles::Skip;
    const auto K = ExistingFiles::KeepBoth;

    QTest::newRow("replace, free")
        << R << hybrid << QStringList() << QStringList() << A::Run << "" << true << hybrid;
    QTest::newRow("replace, there")
        << R << hybrid << hybrid << QStringList() << A::Run << "" << true << hybrid;
    // Replacing must not touch a file still being written, so the entry waits and has no files
    // planned yet.
    QTest::newRow("replace, written by a running entry")
        << R << hybrid << QStringList() << QStringList{"/o/a.exe"} << A::Wait << "/o/a.exe" << true
        << QStringList();
    QTest::newRow("skip, free") << S << hybrid << QStringList() << QStringList() << A::Run << ""
                                << false << hybrid;
    // One file in the way is enough to skip the entry, and the plan names that one, here the .wvc.
    // The unrelated "/o/b.wv" plays no part.
    QTest::newRow("skip, correction file there")
        << S << hybrid << QStringList{"/o/a.wvc", "/o/b.wv"} << QStringList() << A::SkipExists
        << "/o/a.wvc" << false << QStringList();
    // Skipping looks at the entry's own names only; a numbered copy from earlier does not hold it
    // back.
    QTest::newRow("skip, others' names there")
        << S << hybrid << QStringList{"/o/a (2).wv", "/o/b.wv"} << QStringList() << A::Run << ""
        << false << hybrid;
    QTest::newRow("skip, written by a running entry")
        << S << hybrid << QStringList() << QStringList{"/o/a.wv"} << A::SkipRunning << "/o/a.wv"
        << false << QStringList();
    QTest::newRow("keep both, free")
        << K << hybrid << QStringList() << QStringList() << A::Run << "" << false << hybrid;
    // Only the .exe is in the way, but the whole set moves to number 2.
    QTest::newRow("keep both, self-extractor there")
        << K << hybrid << QStringList{"/o/a.exe"} << QStringList() << A::Run << "/o/a (2).wv"
        << false << second;
    // Number 2 is free for the .wv and the .exe but not for the .wvc, so it is refused for the
    // whole set and 3 is used.
    QTest::newRow("keep both, second name partly there")
        << K << hybrid << QStringList{"/o/a.wv", "/o/a (2).wvc"} << QStringList() << A::Run
        << "/o/a (3).wv" << false << third;
    // A name being written counts as taken just like one that exists, and unlike with replace the
    // entry does not wait for it.
    QTest::newRow("keep both, second name written by a running entry")
        << K << hybrid << QStringList{"/o/a.wv"} << QStringList{"/o/a (2).exe"} << A::Run
        << "/o/a (3).wv" << false << third;
    // With no files of its own the entry has nothing to collide with, so it runs whatever exists.
    QTest::newRow("keep both, an entry that writes nothing")
        << K << QStringList() << hybrid << QStringList() << A::Run << "" << false << QStringList();
}

void TestOutputFiles::plans() {
    QFETCH(ExistingFiles, choice);
    QFETCH(QStringList, files);
    QFETCH(QStringList, there);
    QFETCH(QStringList, running);
    QFETCH(OutputPlan::Action, action);
    QFETCH(QString, file);
    QFETCH(bool, replace);
    QFETCH(QStringList, planned);

    // The plan asks about files through two callbacks, so the lists of the row can stand in for
    // the disk and the running entries.
    const OutputPlan plan = planOutput(
        choice, files, [&](const QString &f) { return there.contains(f); },
        [&](const QString &f) { return running.contains(f); });
    QCOMPARE(plan.action, action);
    QCOMPARE(plan.file, file);
    QCOMPARE(plan.replace, replace);
    QCOMPARE(plan.files, planned);
}

QTEST_GUILESS_MAIN(TestOutputFiles)
#include "tst_OutputFiles.moc"
