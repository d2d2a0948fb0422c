// The mode table: what each mode takes, the tool and output it has, and which of its tab's
// options ask for a self-extractor, a correction file or only a check.
#include "Modes.h"
#include "OptionTable.h"
#include "TestSupport.h"

#include <QTest>

namespace {

// Three distinct paths, so the program column can tell which tool a mode picked.
const ToolPaths Tools{QStringLiteral("/opt/s/wavpack"), QStringLiteral("/opt/s/wvunpack"),
                      QStringLiteral("/opt/s/wvselfx")};

} // namespace

// One test runs once per mode, with everything expected of that mode in a single table row.
class TestModes : public QObject {
    Q_OBJECT
private slots:
    void modeTable_data();
    void modeTable();
};

// The four option columns hold the control name of the check box that asks for the feature. An
// empty text means that no check box may switch it on in that mode.
void TestModes::modeTable_data() {
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("taken");
    QTest::addColumn<QStringList>("skipped");
    QTest::addColumn<QString>("output"); // for /m/a.b plus the taken extension
    QTest::addColumn<QString>("selfExtractorOption");
    QTest::addColumn<QString>("correctionFileOption");
    QTest::addColumn<QString>("checkOnlyOption");
    QTest::addColumn<QString>("splitTracksOption");
    QTest::addColumn<int>("openFilter");

    // Near misses: a longer or shorter extension, a known one that is not last as in "a.wav.txt",
    // and one that belongs to the folder as in "/m.aif/a".
    const QStringList compressed = {"/m/a.wv",      "/m/a.wvc",  "/m/a.exe",   "/m/a",
                                    "/m/a.wav.txt", "/m/a.aifc", "/m/a.rf64",  "/m/a.fla",
                                    "/m/a.dsd",     "/m.aif/a",  "/m/a.flac.x"};
    // Every format wavpack reads, and FLAC, in any ASCII case.
    const QStringList audio = {"/m/a.wav",  "/m/A.WAV",  "/m/.wav",  "/m/a.aif",
                               "/m/a.AIFF", "/m/a.caf",  "/m/a.W64", "/m/a.dff",
                               "/m/a.Dsf",  "/m/a.flac", "/m/a.FLAC"};
    QTest::newRow("lossless") << int(LosslessTab) << Tools.compressor << audio << compressed
                              << "/m/a.b.wv"
                              << "CheckBox3"
                              << ""
                              << ""
                              << "SplitTracksCheckBox" << int(OpenFilter::AudioFiles);
    QTest::newRow("hybrid") << int(HybridTab) << Tools.compressor << audio << compressed
                            << "/m/a.b.wv"
                            << "CheckBox10"
                            << "CheckBox9"
                            << ""
                            << "HybridSplitTracksCheckBox" << int(OpenFilter::AudioFiles);
    // The audio list is added to the skipped inputs, so this mode must refuse everything the other
    // two take.
    QTest::newRow("unpack") << int(UnpackTab) << Tools.unpacker << QStringList{"/m/a.wv", "/m/a.WV"}
                            << QStringList{"/m/a.wvc", "/m/a", "/m.wv/a"} + audio << "/m/a.b.wav"
                            << ""
                            << ""
                            << "CheckBox15"
                            << "UnpackSplitTracksCheckBox" << int(OpenFilter::WavPackFiles);
}

void TestModes::modeTable() {
    QFETCH(int, tab);
    QFETCH(QString, program);
    QFETCH(QStringList, taken);
    QFETCH(QStringList, skipped);
    QFETCH(QString, output);
    QFETCH(QString, selfExtractorOption);
    QFETCH(QString, correctionFileOption);
    QFETCH(QString, checkOnlyOption);
    QFETCH(QString, splitTracksOption);
    QFETCH(int, openFilter);

    const Mode *mode = modeOfTab(tab);
    // Stops the run here if the tab has no mode, before the pointer is used.
    QVERIFY(mode);
    QCOMPARE(int(mode->tab), tab);
    QCOMPARE(int(mode->openFilter), openFilter);

    BatchOptions settings;
    for (const QString &input : taken) {
        const EntryPlan plan =
            planEntry(*mode, input, settings, Tools, TestSupport::nothingThere());
        QCOMPARE(plan.action, EntryPlan::Action::Run);
        QCOMPARE(plan.ExecCmd.program, program);
        // The tool reads its input itself, or from flac, which reads the file.
        const Command &reader = plan.piped ? plan.piped->feeder : plan.ExecCmd;
        // Whichever command reads the file must have it as its last argument.
        QCOMPARE(reader.arguments.last(), input);
    }
    for (const QString &input : skipped)
        QVERIFY2(!TestSupport::plannedCommand(mode->tab, Tools, settings, input),
                 qPrintable(input));

    // The input has two dots, and only the last extension may be replaced: "/m/a.b.wv" unpacks to
    // "/m/a.b.wav", not "/m/a.wav".
    const QString input = QStringLiteral("/m/a.b") + mode->extensions.first();
    // With an empty folder the output goes beside the input. With "/out/" only the folder changes;
    // mid(3) drops "/m/" from the expected path to leave the file name.
    QCOMPARE(mode->outputPath(input, QString()), output);
    QCOMPARE(mode->outputPath(input, QStringLiteral("/out/")),
             QStringLiteral("/out/") + output.mid(3));

    // The self-extractor, the correction file and writing nothing follow exactly the option of
    // the mode's own tab that asks for them.
    BatchOptions none;
    // Every check box is cleared first, so that no default can answer for the option under test.
    for (const OptionRow &row : optionTable()) {
        if (row.kind == ControlKind::CheckBox)
            std::get<OptionField<bool>>(row.field).set(none, false);
    }
    QVERIFY(!mode->wantsSelfExtractor(none));
    QVERIFY(!mode->wantsCorrectionFile(none));
    QVERIFY(!mode->writesNothing(none));
    QVERIFY(!mode->splitsTracks(none));
    // Turns on one check box at a time, those of the other tabs included. Comparing with ==
    // demands true for the named control and false for the rest: in the hybrid run,
    // wantsCorrectionFile may be true only at CheckBox9.
    for (const OptionRow &row : optionTable()) {
        if (row.kind != ControlKind::CheckBox)
            continue;
        // A fresh copy each time, or the boxes set in earlier rounds would stay on.
        BatchOptions options = none;
        std::get<OptionField<bool>>(row.field).set(options, true);
        const QLatin1String control(row.control);
        QCOMPARE(mode->wantsSelfExtractor(options), control == selfExtractorOption);
        QCOMPARE(mode->wantsCorrectionFile(options), control == correctionFileOption);
        QCOMPARE(mode->writesNothing(options), control == checkOnlyOption);
        QCOMPARE(mode->splitsTracks(options), control == splitTracksOption);
    }

    // The output folder is the one on the mode's own tab.
    BatchOptions options;
    // The folders differ per tab, so reading another tab's setting shows up at once.
    options.lossless.outputFolder = QStringLiteral("/lossless");
    options.hybrid.outputFolder = QStringLiteral("/hybrid");
    options.unpack.outputFolder = QStringLiteral("/unpack");
    const QStringList folders = {"/lossless/", "/hybrid/", "/unpack/"};
    // The list is indexed by tab number, so its order must follow the tab values. The folders are
    // set without a final delimiter and must come back with one.
    QCOMPARE(mode->outputFolder(options).folder, folders[tab]);
}

QTEST_GUILESS_MAIN(TestModes)
#include "tst_Modes.moc"
