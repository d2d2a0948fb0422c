// What becomes of files an entry would write that are there already: replaced, left alone with
// the entry skipped, or kept beside the new ones under numbered names. Real tools for the round
// trips; the fake tool where a file has to appear at a chosen moment or a tool has to wait.
#include "BatchFixture.h"
#include "ChildProcess.h"
#include "OutputFiles.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTest>

#include <algorithm>

// Needed to pass the choice through a QTest data column.
Q_DECLARE_METATYPE(ExistingFiles)

using TestSupport::fileContents;
using TestSupport::writeFile;

namespace {

// Put into files that are there before a batch. It is three bytes long, so a file that is larger
// afterwards was written by a tool.
const QByteArray Old = "OLD";

// The names become part of the row names. There is no default case, so compilers that warn about
// unhandled enumerators point out a choice added later.
const char *choiceName(ExistingFiles choice) {
    switch (choice) {
    case ExistingFiles::Replace:
        return "replace";
    case ExistingFiles::Skip:
        return "skip";
    case ExistingFiles::KeepBoth:
        return "keep both";
    }
    return "";
}

// Several data functions loop over this array, so a new choice has to be added here to be tested.
const ExistingFiles Choices[] = {ExistingFiles::Replace, ExistingFiles::Skip,
                                 ExistingFiles::KeepBoth};

// The ways to run one entry: a tab and the options that decide which files it writes.
// A tagged way's source carries a cue sheet into its output, which the tool writes under a
// temporary name that then takes the output's.
enum class Way {
    Compress,
    HybridWithCorrection,
    SelfExtractor,
    Unpack,
    UnpackFromAiff,
    TaggedCompress,
    TaggedHybridWithCorrection,
};

bool tagged(Way way) {
    return way == Way::TaggedCompress || way == Way::TaggedHybridWithCorrection;
}

void configure(BatchOptions &settings, Way way) {
    settings.lossless.copyTimeStamp = settings.hybrid.copyTimeStamp =
        settings.unpack.copyTimeStamp = false;
    const bool hybrid = way == Way::HybridWithCorrection || way == Way::TaggedHybridWithCorrection;
    settings.hybrid.correctionFile = hybrid;
    settings.lossless.selfExtractor = way == Way::SelfExtractor;
    settings.activeTab = hybrid                                             ? HybridTab
                         : way == Way::Unpack || way == Way::UnpackFromAiff ? UnpackTab
                                                                            : LosslessTab;
}

} // namespace

// Each test works in a folder of its own, runs a Batch there and compares the file names, their
// contents, the statuses and the tooltips. The fake tool obeys a plan written beforehand, which
// lets a test hold an entry at a known point.
class TestExistingFiles : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void outcomes_data();
    void outcomes();
    void lossyUnpackBesideTheOriginal_data();
    void lossyUnpackBesideTheOriginal();
    void fileAppearingAfterTheCheck_data();
    void fileAppearingAfterTheCheck();
    void twoEntriesWithOneOutput_data();
    void twoEntriesWithOneOutput();
    void choiceAppliesFromTheNextEntry();
    void userOwnOutputKeepsReplacing();

private:
    // The entry's input for a way, made for real: a WAV file, or a .wv file made by wavpack
    // from a WAV or an AIFF file, the source then removed.
    QString makeInput(Way way) const;
    // Counts by state, because a process object may still be a child of the runner after its tool
    // has ended.
    static int runningTools(const Batch &batch) {
        const QList<ChildProcess *> children = batch.runner.findChildren<ChildProcess *>();
        return int(std::count_if(children.begin(), children.end(), [](ChildProcess *child) {
            return child->state() == ChildProcess::State::Running;
        }));
    }

    TestSupport::InputFolder m_folder;
};

// Runs before each data row, so files left by one row cannot count as "there" in the next.
void TestExistingFiles::init() {
    QVERIFY(m_folder.renew());
}

// The variable belongs to the whole process and is inherited by the tools it starts, so one set by
// a test must not last into the next. This also runs after a failed row.
void TestExistingFiles::cleanup() {
    qunsetenv("SORVANE_FAKE_PLAN");
}

QString TestExistingFiles::makeInput(Way way) const {
    const QString wav = m_folder.wav(QStringLiteral("a.wav"), 1);
    if (tagged(way))
        TestSupport::writeFile(m_folder.filePath(QStringLiteral("a.cue")),
                               "FILE \"a.wav\" WAVE\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n");
    if (way != Way::Unpack && way != Way::UnpackFromAiff)
        return wav;
    QString source = wav;
    if (way == Way::UnpackFromAiff) {
        source = m_folder.filePath(QStringLiteral("a.aiff"));
        if (!TestSupport::runsCleanly(QStandardPaths::findExecutable(QStringLiteral("sox")),
                                      {wav, source}))
            return {};
        QFile::remove(wav);
    }
    if (!TestSupport::runsCleanly(TestSupport::realTools().compressor,
                                  {QStringLiteral("-q"), source}))
        return {};
    QFile::remove(source);
    return m_folder.filePath(QStringLiteral("a.wv"));
}

void TestExistingFiles::outcomes_data() {
    QTest::addColumn<ExistingFiles>("choice");
    QTest::addColumn<int>("way");
    QTest::addColumn<QStringList>("before"); // files there before the batch, holding "OLD"
    QTest::addColumn<QStringList>("after");  // every file afterwards
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("tooltip"); // %1: the folder

    // "output" is the name that is taken in advance. For the two ways that write a pair it is the
    // second file, a.wvc or a.exe, so a check of the .wv name alone would fail these rows.
    const struct {
        const char *name;
        Way way;
        QString input, output;
        QStringList written;  // under the tool's own names
        QStringList numbered; // under the first free numbered names
    } ways[] = {
        {"compress", Way::Compress, "a.wav", "a.wv", {"a.wv"}, {"a (2).wv"}},
        {"hybrid with correction file",
         Way::HybridWithCorrection,
         "a.wav",
         "a.wvc",
         {"a.wv", "a.wvc"},
         {"a (2).wv", "a (2).wvc"}},
        {"self-extractor",
         Way::SelfExtractor,
         "a.wav",
         "a.exe",
         {"a.wv", "a.exe"},
         {"a (2).wv", "a (2).exe"}},
        {"unpack", Way::Unpack, "a.wv", "a.wav", {"a.wav"}, {"a (2).wav"}},
        {"unpack from AIFF", Way::UnpackFromAiff, "a.wv", "a.aiff", {"a.aiff"}, {"a (2).aiff"}},
    };
    // The result is compared with the folder's listing as a whole, so the expected names must be
    // in order and without repeats.
    const auto sorted = [](QStringList list) {
        list.removeDuplicates();
        list.sort();
        return list;
    };
    // The folder's path cannot be filled in here, because the data function runs before init() has
    // made the folder. outcomes() puts it in place of {dir}.
    const QString exists = QStringLiteral("出力先にファイルがあります: {dir}/");
    // Five ways, three choices and two starting points make 30 rows.
    for (const auto &w : ways) {
        for (const ExistingFiles choice : Choices) {
            const char *c = choiceName(choice);
            // Nothing there: every choice writes the tool's own names.
            QTest::addRow("%s, %s, nothing there", c, w.name)
                << choice << int(w.way) << QStringList() << sorted(QStringList{w.input} + w.written)
                << Status::Done << "";
            // The file whose name one of the entry's files takes is there already.
            const QStringList before{w.output};
            switch (choice) {
            case ExistingFiles::Replace:
                // The names are the same as with nothing there. That the old file was replaced
                // shows in its size, which outcomes() checks.
                QTest::addRow("%s, %s, %s there", c, w.name, qPrintable(w.output))
                    << choice << int(w.way) << before << sorted(QStringList{w.input} + w.written)
                    << Status::Done << "";
                break;
            case ExistingFiles::Skip:
                // Nothing is written, not even the free name of a pair: with a.wvc there the
                // hybrid row ends with a.wav and a.wvc, without an a.wv.
                QTest::addRow("%s, %s, %s there", c, w.name, qPrintable(w.output))
                    << choice << int(w.way) << before << sorted(QStringList{w.input} + before)
                    << Status::Skipped << exists + w.output;
                break;
            case ExistingFiles::KeepBoth:
                // Both files of a pair get the number although one name was free: a.wav, a.wvc, "a
                // (2).wv" and "a (2).wvc".
                QTest::addRow("%s, %s, %s there", c, w.name, qPrintable(w.output))
                    << choice << int(w.way) << before
                    << sorted(QStringList{w.input} + before + w.numbered) << Status::Done << "";
                break;
            }
        }
    }
}

void TestExistingFiles::outcomes() {
    QFETCH(ExistingFiles, choice);
    QFETCH(int, way);
    QFETCH(QStringList, before);
    QFETCH(QStringList, after);
    QFETCH(QString, status);
    QFETCH(QString, tooltip);
    // Asked before makeInput(), which would otherwise return an empty name and turn a missing
    // program into a failure.
    if (Way(way) == Way::UnpackFromAiff &&
        QStandardPaths::findExecutable(QStringLiteral("sox")).isEmpty())
        QSKIP("sox is not installed (scripts/setup installs it)");

    const QString input = makeInput(Way(way));
    QVERIFY(!input.isEmpty());
    const QByteArray inputBytes = fileContents(input);
    // Placed only after the input was made, since makeInput() writes and removes an a.wav of its
    // own, which is also the name the unpack row takes.
    for (const QString &name : before)
        writeFile(m_folder.filePath(name), Old);

    Batch batch;
    batch.tools = TestSupport::realTools();
    batch.settings.existing = choice;
    configure(batch.settings, Way(way));
    batch.add({input});
    QVERIFY(batch.runToEnd());

    // The whole folder is compared, so a leftover or half-named file fails the row too.
    QCOMPARE(TestSupport::filesIn(m_folder.path()), after);
    QCOMPARE(batch.statuses(), QStringList{status});
    QCOMPARE(batch.tooltip(0), QString(tooltip).replace("{dir}", m_folder.path()));
    QCOMPARE(fileContents(input), inputBytes);
    for (const QString &name : after) {
        const QByteArray now = fileContents(m_folder.filePath(name));
        // Three cases: a file that was there keeps its three bytes unless the choice is to
        // replace, the input was compared above, and what remains must have been written by the
        // batch.
        if (before.contains(name) && choice != ExistingFiles::Replace)
            QCOMPARE(now, Old); // left as it was
        else if (m_folder.filePath(name) != input)
            QVERIFY2(now.size() > Old.size(), qPrintable(name)); // written by this batch
    }
    // What was written is whole: the decoded or self-extracted audio is the source's.
    if (status == Status::Done && Way(way) == Way::SelfExtractor) {
        // When the numbered file exists, a.exe still holds the old text and is no program, so the
        // numbered one is run.
        const QString exe = m_folder.filePath(after.contains("a (2).exe") ? "a (2).exe" : "a.exe");
        QVERIFY(QFileInfo(exe).isExecutable());
        // The executable unpacks itself into x.wav. This comes after the folder was compared,
        // where x.wav would be one file too many.
        QVERIFY(TestSupport::runsCleanly(exe, {QStringLiteral("-y"), QStringLiteral("-o"),
                                               m_folder.filePath(QStringLiteral("x.wav"))}));
        QCOMPARE(TestSupport::wavData(m_folder.filePath(QStringLiteral("x.wav"))),
                 TestSupport::wavData(input));
    }
}

void TestExistingFiles::lossyUnpackBesideTheOriginal_data() {
    QTest::addColumn<ExistingFiles>("choice");
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("originalKept");
    QTest::addColumn<QString>("decode"); // the file holding the decode
    for (const ExistingFiles choice : Choices) {
        // Only "replace" loses the original. A skipped entry has no decode, which the empty name
        // stands for.
        QTest::addRow("%s", choiceName(choice))
            << choice << (choice == ExistingFiles::Skip ? Status::Skipped : Status::Done)
            << (choice != ExistingFiles::Replace)
            << (choice == ExistingFiles::Skip      ? QString()
                : choice == ExistingFiles::Replace ? QStringLiteral("song.wav")
                                                   : QStringLiteral("song (2).wav"));
    }
}

void TestExistingFiles::lossyUnpackBesideTheOriginal() {
    QFETCH(ExistingFiles, choice);
    QFETCH(QString, status);
    QFETCH(bool, originalKept);
    QFETCH(QString, decode);

    // A lossy hybrid file without its correction file, beside the original it came from.
    const QString original = m_folder.wav(QStringLiteral("song.wav"), 2);
    // -b128 makes a lossy file, and without -c no correction file is written, so the decode cannot
    // equal the original. The original stays in place as the file in the way.
    QVERIFY(TestSupport::runsCleanly(TestSupport::realTools().compressor,
                                     {QStringLiteral("-q"), QStringLiteral("-b128"), original}));
    const QByteArray originalBytes = fileContents(original);
    const QByteArray originalAudio = TestSupport::wavData(original);
    const QString wv = m_folder.filePath(QStringLiteral("song.wv"));

    Batch batch;
    batch.tools = TestSupport::realTools();
    batch.settings.activeTab = UnpackTab;
    batch.settings.existing = choice;
    batch.add({wv});
    QVERIFY(batch.runToEnd());

    QCOMPARE(batch.statuses(), QStringList{status});
    // The comparison works in both directions: for "replace" the bytes have to have changed.
    QCOMPARE(fileContents(original) == originalBytes, originalKept);
    QStringList expected{"song.wav", "song.wv"};
    // Under "replace" the decode is song.wav itself, which is in the list already.
    if (!decode.isEmpty() && !expected.contains(decode))
        expected << decode;
    expected.sort();
    QCOMPARE(TestSupport::filesIn(m_folder.path()), expected);
    if (!decode.isEmpty()) {
        // The decode is as long as the original and differs from it: it is lossy.
        const QByteArray decoded = TestSupport::wavData(m_folder.filePath(decode));
        QCOMPARE(decoded.size(), originalAudio.size());
        QVERIFY(decoded != originalAudio);
    }
}

void TestExistingFiles::fileAppearingAfterTheCheck_data() {
    QTest::addColumn<ExistingFiles>("choice");
    QTest::addColumn<int>("way");
    QTest::addColumn<QString>("appearing");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("tooltip");

    const QString question = QStringLiteral("overwrite %1 (yes/no/all)?");
    for (const ExistingFiles choice : {ExistingFiles::Skip, ExistingFiles::KeepBoth}) {
        const char *c = choiceName(choice);
        QTest::addRow("%s, compress", c)
            << choice << int(Way::Compress) << "a.wv" << Status::Error << question.arg("a.wv");
        QTest::addRow("%s, correction file", c)
            << choice << int(Way::HybridWithCorrection) << "a.wvc" << Status::Error
            << question.arg("a.wvc");
        QTest::addRow("%s, unpack", c)
            << choice << int(Way::Unpack) << "a.wav" << Status::Error << question.arg("a.wav");
        // The tool ends well; the copy that makes the self-extractor refuses.
        QTest::addRow("%s, self-extractor", c)
            << choice << int(Way::SelfExtractor) << "a.exe" << Status::Interrupted
            << "{dir}/a.exe already exists.";
        // The tool ends well under its temporary name, which then cannot take the output's.
        QTest::addRow("%s, tagged output", c) << choice << int(Way::TaggedCompress) << "a.wv"
                                              << Status::Error
                                              << "出力先にファイルがあります: {dir}/a.wv";
        QTest::addRow("%s, tagged output's correction file", c)
            << choice << int(Way::TaggedHybridWithCorrection) << "a.wvc" << Status::Error
            << "出力先にファイルがあります: {dir}/a.wvc";
    }
}

void TestExistingFiles::fileAppearingAfterTheCheck() {
    QFETCH(ExistingFiles, choice);
    QFETCH(int, way);
    QFETCH(QString, appearing);
    QFETCH(QString, status);
    QFETCH(QString, tooltip);

    const QString input = makeInput(Way(way));
    QVERIFY(!input.isEmpty());
    const QString intruder = m_folder.filePath(appearing);
    // The file appears as the tool starts, after Sorvane has looked; then the real tool runs.
    const ToolPaths real = TestSupport::realTools();
    TestSupport::writePlan(
        tagged(Way(way)) ? m_folder.filePath(QStringLiteral("a.tagging.wv.plan"))
                         : input + QStringLiteral(".plan"),
        {QStringLiteral("append %1 intruder").arg(intruder),
         QStringLiteral("exec ") + (Way(way) == Way::Unpack ? real.unpacker : real.compressor)});
    Batch batch;
    batch.tools = {TestSupport::fakeToolPath(), TestSupport::fakeToolPath(),
                   real.selfExtractorStub};
    batch.settings.existing = choice;
    configure(batch.settings, Way(way));
    batch.add({input});
    QVERIFY(batch.runToEnd());

    QVERIFY2(batch.statuses() == QStringList{status}, qPrintable(batch.jobs.logText(0)));
    QCOMPARE(fileContents(intruder), QByteArray("intruder\n"));
    // The tool's own question (it names a long path by its file name only), or the copy's
    // refusal.
    QCOMPARE(batch.tooltip(0), QString(tooltip).replace("{dir}", m_folder.path()));
    QVERIFY(!QFile::exists(numberedPath(intruder, 2)));
    // Nothing of a tagged entry is left: a.wv placed before its correction file failed goes.
    for (const QString &name : QDir(m_folder.path()).entryList(QDir::Files))
        QVERIFY2(!name.contains(QLatin1String(".tagging.")) || name.endsWith(QLatin1String(".plan")),
                 qPrintable(name));
    if (tagged(Way(way)) && appearing != QLatin1String("a.wv"))
        QVERIFY(!QFile::exists(m_folder.filePath(QStringLiteral("a.wv"))));
}

void TestExistingFiles::twoEntriesWithOneOutput_data() {
    QTest::addColumn<ExistingFiles>("choice");
    QTest::addColumn<bool>("twoFolders"); // else the same file twice
    for (const ExistingFiles choice : Choices) {
        QTest::addRow("%s, the same file twice", choiceName(choice)) << choice << false;
        QTest::addRow("%s, two folders into one output folder", choiceName(choice))
            << choice << true;
    }
}

// Two entries aim at one output while the first is held at the gate, so the second one's treatment
// can be seen at rest. The gate then opens and both are followed to their end.
void TestExistingFiles::twoEntriesWithOneOutput() {
    QFETCH(ExistingFiles, choice);
    QFETCH(bool, twoFolders);

    // Every tool notes its start and waits at the gate.
    const QString log = m_folder.filePath(QStringLiteral("started.log"));
    const QString gate = m_folder.filePath(QStringLiteral("gate"));
    const QString plan = m_folder.filePath(QStringLiteral("tool.plan"));
    // Each start adds one line to the log, and the gate keeps a started tool running until the
    // file appears.
    TestSupport::writePlan(plan, {QStringLiteral("append %1 started").arg(log),
                                  QStringLiteral("wait ") + gate, QStringLiteral("exit 0")});
    // One plan for both entries, given through the environment that the tools inherit, so it must
    // be set before the batch starts.
    qputenv("SORVANE_FAKE_PLAN", QFile::encodeName(plan));
    const auto started = [&log] { return fileContents(log).count('\n'); };

    QStringList inputs;
    QString output = m_folder.filePath(QStringLiteral("a.wv"));
    // Inputs x/a.wav and y/a.wav differ only by folder, so in the common output folder both become
    // out/a.wv. In the other case the same path is simply added twice.
    if (twoFolders) {
        for (const char *folder : {"x", "y"}) {
            QVERIFY(QDir(m_folder.path()).mkdir(QString::fromLatin1(folder)));
            inputs << m_folder.filePath(QStringLiteral("%1/a.wav").arg(QLatin1String(folder)));
            writeFile(inputs.last(), QByteArray());
        }
        output = m_folder.filePath(QStringLiteral("out/a.wv"));
    } else {
        inputs << m_folder.filePath(QStringLiteral("a.wav"));
        writeFile(inputs.last(), QByteArray());
        inputs << inputs.last();
    }

    Batch batch;
    batch.tools = TestSupport::fakeTools();
    // With a single job the second entry would wait for its turn anyway, and the test could not
    // tell that from waiting for the file.
    batch.settings.jobs = 2;
    batch.settings.existing = choice;
    if (twoFolders)
        batch.settings.lossless.outputFolder = m_folder.filePath(QStringLiteral("out"));
    batch.add(inputs);
    batch.start();

    // Where the runner stands once it has started what it may: the second entry's fate is
    // decided while the first one runs.
    switch (choice) {
    // The second entry has no status yet: it waits for the name and is not refused.
    case ExistingFiles::Replace:
        QCOMPARE(runningTools(batch), 1);
        QCOMPARE(batch.statuses(), (QStringList{QString(), QString()}));
        break;
    // Skipped at once, while the first still runs and the output may not exist, so the message
    // speaks of the running entry.
    case ExistingFiles::Skip:
        QCOMPARE(runningTools(batch), 1);
        QCOMPARE(batch.statuses(), (QStringList{QString(), Status::Skipped}));
        QCOMPARE(batch.tooltip(1),
                 QStringLiteral("同じ出力先に書く項目が実行中です: %1").arg(output));
        break;
    // Both run together. The first keeps the plain name and the second gets (2), because the name
    // claimed by the running entry counts as taken.
    case ExistingFiles::KeepBoth:
        QCOMPARE(runningTools(batch), 2);
        QVERIFY(!batch.jobs.logText(0).contains(QStringLiteral("(2)")));
        QVERIFY(batch.jobs.logText(1).contains(numberedPath(output, 2)));
        break;
    }
    // A started process needs a moment to reach its first step. Waiting for its line makes sure
    // that each running tool was counted before the gate opens.
    QVERIFY(TestSupport::waitUntil([&] { return started() == runningTools(batch); }));

    writeFile(gate, QByteArray());
    QVERIFY(TestSupport::waitUntil([&] { return !batch.running; }));
    // Under "replace" the second entry runs once the first has ended, so two starts are logged, as
    // with "keep both". A skipped entry starts no tool.
    const int runs = choice == ExistingFiles::Skip ? 1 : 2;
    QCOMPARE(started(), runs);
    QCOMPARE(batch.statuses(),
             (choice == ExistingFiles::Skip ? QStringList{Status::Done, Status::Skipped}
                                            : QStringList{Status::Done, Status::Done}));
}

void TestExistingFiles::choiceAppliesFromTheNextEntry() {
    // The choice changes while the first entry runs; the second one, whose output is there,
    // is treated by the new choice.
    const QString gate = m_folder.filePath(QStringLiteral("gate"));
    // The first tool is held at the gate, which gives a fixed moment for changing the choice.
    const QString first =
        m_folder.fakeInput(QStringLiteral("a.wav"), {QStringLiteral("wait ") + gate});
    const QString second = m_folder.fakeInput(QStringLiteral("b.wav"), {});
    writeFile(m_folder.filePath(QStringLiteral("b.wv")), Old);

    Batch batch;
    batch.tools = TestSupport::fakeTools();
    batch.add({first, second});
    batch.start();
    // The second entry must not have started yet, or it would have been planned under the old
    // choice.
    QCOMPARE(runningTools(batch), 1);
    // Changed while the batch runs. The second entry is planned only after the gate opens, so it
    // sees the new value and finds b.wv there.
    batch.settings.existing = ExistingFiles::Skip;
    writeFile(gate, QByteArray());
    QVERIFY(TestSupport::waitUntil([&] { return !batch.running; }));
    QCOMPARE(batch.statuses(), (QStringList{Status::Done, Status::Skipped}));
    // The first entry started under "replace", with -y.
    QVERIFY(batch.jobs.logText(0).contains(QStringLiteral(" -y ")));
}

void TestExistingFiles::userOwnOutputKeepsReplacing() {
    // Where the user's own words name the output, Sorvane checks nothing and passes -y.
    const QString input = m_folder.wav(QStringLiteral("a.wav"), 1);
    const QString own = m_folder.filePath(QStringLiteral("mine.wv"));
    // Both the user's name and the one the tool would choose by itself are taken, so a check of
    // either would skip the entry.
    writeFile(own, Old);
    writeFile(m_folder.filePath(QStringLiteral("a.wv")), Old);

    Batch batch;
    batch.tools = TestSupport::realTools();
    batch.settings.existing = ExistingFiles::Skip;
    batch.settings.lossless.useExtraOptions = true;
    // The quotes keep a path with spaces together as one argument.
    batch.settings.lossless.extraOptions = QStringLiteral("-o \"%1\"").arg(own);
    batch.add({input});
    QVERIFY(batch.runToEnd());
    QCOMPARE(batch.statuses(), QStringList{Status::Done});
    // Larger than the three old bytes, so the tool wrote it. The untouched a.wv below shows that
    // the output went to the user's name alone.
    QVERIFY(fileContents(own).size() > Old.size());
    QCOMPARE(fileContents(m_folder.filePath(QStringLiteral("a.wv"))), Old);
}

QTEST_GUILESS_MAIN(TestExistingFiles)
#include "tst_ExistingFiles.moc"
