/*
 * Runs batches of WavPack conversions and checks what they leave in the statuses, tooltips, logs
 * and folders. A test fills a Batch with tools, settings and source paths, then lets runToEnd
 * finish it, or calls start and uses waitUntil to reach the moment at which it breaks the batch or
 * changes it. Some tests run the real command-line tools; others use fake tools that act out a
 * plan given with the input, so that exit codes, signals and delays can be chosen. The inputs and
 * outputs live in one shared folder that init renews, which is what lets tests compare whole
 * folder listings. A Batch keeps its rows and settings between runs, so tests that reuse one clear
 * or change them first.
 */
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include "BatchFixture.h"
#include "TestSupport.h"

#include <sys/stat.h>

using TestSupport::filesIn;

// Qt Test runs the private slots in the order declared here. A slot whose name ends in _data
// supplies the rows for the slot named without that ending, and init runs again before each row,
// not just once per function.
class TestBatchRunner : public QObject {
    Q_OBJECT
private slots:
    void init();
    void realToolsRoundTrip();
    void verifyOnlyWritesNothing();
    void breakLeavesNothingBehind_data();
    void breakLeavesNothingBehind();
    void failedRunKeepsSourceDespiteDelete();
    void awkwardNamesAndOutputFolder();
    void missingOutputFolderIsMade_data();
    void missingOutputFolderIsMade();
    void uncreatableOutputFolderFailsEachEntry();
    void outcomesOfFakeTools();
    void logOfEachRun();
    void realToolsReasonInTheLog();
    void toolIgnoringTheBreakIsBookedInterrupted();
    void missingToolHaltsUntilBreak();
    void allSkippedEndsAtOnce();
    void skippedEntrySaysWhatTheModeTakes_data();
    void skippedEntrySaysWhatTheModeTakes();
    void changesDuringABatch();
    void removingRowsDuringABatch();
    void selfExtractorStep_data();
    void selfExtractorStep();
    void selfExtractorFollowsItsOwnEntry();
    void breakDuringTheSelfExtractorCopy();
    void goneSourceSaysSo_data();
    void goneSourceSaysSo();
    void longRunOfGoneSources();

private:
    // Outlives the single test, since one test object serves the whole run. Files of an earlier
    // test or row would spoil the listing checks if init did not renew it.
    TestSupport::InputFolder m_folder;
};

void TestBatchRunner::init() {
    // A failed check here makes Qt Test leave out the test function that would follow, so no test
    // works in a folder that could not be renewed.
    QVERIFY(m_folder.renew());
}

// One Batch goes through three runs: lossless packing, hybrid packing, then unpacking what the
// first run made. The hybrid source has its own name so that its hybrid.wv cannot overwrite the
// song.wv needed for the last step.
void TestBatchRunner::realToolsRoundTrip() {
    const QString source = m_folder.wav(QStringLiteral("song.wav"), 8);
    const QString hybridSource = m_folder.wav(QStringLiteral("hybrid.wav"), 3);
    Batch batch;
    batch.tools = TestSupport::realTools();
    batch.settings.lossless.copyTimeStamp = true;
    batch.add({source});
    QVERIFY(batch.runToEnd());
    QCOMPARE(batch.statuses(), QStringList{Status::Done});
    // The number of progress reports depends on the tool's speed, so one percentage is enough. The
    // pattern is anchored at both ends, which keeps the final status text from counting as
    // progress.
    QVERIFY(batch.seen.filter(QRegularExpression(QStringLiteral("^song.wav=\\d+%$"))).size() >= 1);
    QVERIFY(QFile::exists(m_folder.filePath(QStringLiteral("song.wv"))));

    // Rows stay after a run and would be run again by the next one. Without the clear, song.wav
    // would be packed a second time in hybrid mode and statuses() would hold two items.
    batch.jobs.clear();
    batch.settings.activeTab = HybridTab;
    batch.add({hybridSource});
    QVERIFY(batch.runToEnd());
    QCOMPARE(batch.statuses(), QStringList{Status::Done});
    QVERIFY(QFile::exists(m_folder.filePath(QStringLiteral("hybrid.wv"))));
    QVERIFY(QFile::exists(m_folder.filePath(QStringLiteral("hybrid.wvc"))));

    // Unpacking the lossless file gives the source's audio back exactly.
    const QByteArray original = TestSupport::wavData(source);
    // The source is moved away after its audio has been read. The file found at the same path
    // after the unpack can then only be the tool's output, not the untouched input.
    QVERIFY(QFile::rename(source, m_folder.filePath(QStringLiteral("original.wav"))));
    batch.jobs.clear();
    batch.settings.activeTab = UnpackTab;
    batch.add({m_folder.filePath(QStringLiteral("song.wv"))});
    QVERIFY(batch.runToEnd());
    QCOMPARE(batch.statuses(), QStringList{Status::Done});
    QCOMPARE(TestSupport::wavData(source), original);
}

void TestBatchRunner::verifyOnlyWritesNothing() {
    const QString source = m_folder.wav(QStringLiteral("a.wav"), 2);
    Batch batch;
    batch.tools = TestSupport::realTools();
    batch.add({source});
    QVERIFY(batch.runToEnd());
    // With the source gone, a.wv is the sole file left, so an a.wav written by the verifying run
    // would show up in the listing below.
    QVERIFY(QFile::remove(source));
    const QString out = m_folder.filePath(QStringLiteral("out"));

    batch.jobs.clear();
    batch.settings.activeTab = UnpackTab;
    batch.settings.unpack.verifyOnly = true;
    // The output folder is named but does not exist. A verifying run has nothing to put there, so
    // it must not create the folder either.
    batch.settings.unpack.outputFolder = out;
    batch.add({m_folder.filePath(QStringLiteral("a.wv"))});
    QVERIFY(batch.runToEnd());
    QCOMPARE(batch.statuses(), QStringList{Status::Done});
    QCOMPARE(filesIn(m_folder.path()), QStringList{QStringLiteral("a.wv")});
    QVERIFY(!QFileInfo::exists(out)); // never passed, so never made
}

void TestBatchRunner::breakLeavesNothingBehind_data() {
    // The tab travels as an int and is turned back into a ModeTab by the test.
    QTest::addColumn<int>("tab");
    QTest::newRow("lossless") << int(LosslessTab);
    QTest::newRow("hybrid with correction file") << int(HybridTab);
    QTest::newRow("unpack") << int(UnpackTab);
}

// Breaks a batch while a real tool is in the middle of its first entry, then compares the folder
// and the source's bytes with what was there before the start.
void TestBatchRunner::breakLeavesNothingBehind() {
    QFETCH(int, tab);
    // Long enough, at the slowest settings, that the break comes while the tool works.
    QString source = m_folder.wav(QStringLiteral("long.wav"), tab == UnpackTab ? 300 : 60);
    if (tab == UnpackTab) {
        // The unpack row needs a .wv to start from, made here outside the batch and waited for.
        // Packing with -hh also makes the later decoding slower, which widens the time in which
        // the break can come.
        QCOMPARE(QProcess::execute(TestSupport::realTools().compressor,
                                   {QStringLiteral("-q"), QStringLiteral("-hh"), source}),
                 0);
        QVERIFY(QFile::remove(source));
        source = m_folder.filePath(QStringLiteral("long.wv"));
    }
    // A second entry shows that the break stops the whole batch and not just the running tool: its
    // status must still be empty at the end.
    const QString later = m_folder.wav(QStringLiteral("later.wav"), 1);
    // Taken after the last input has been made. Listed any earlier, the inputs themselves would
    // count as leftovers.
    const QStringList filesBefore = filesIn(m_folder.path());
    QFile sourceFile(source);
    QVERIFY(sourceFile.open(QIODevice::ReadOnly));
    const QByteArray sourceBytes = sourceFile.readAll();

    Batch batch;
    batch.tools = TestSupport::realTools();
    batch.settings.activeTab = ModeTab(tab);
    batch.settings.lossless.useExtraOptions = true;
    batch.settings.lossless.extraOptions = QStringLiteral("-hh -x6");
    batch.settings.hybrid.extraOptions = QStringLiteral("-x6");
    batch.add({source, later});
    batch.start();
    // A percentage proves that the tool has started and is at work. A break sent straight after
    // start() could come before there is a partial output to clean up.
    QVERIFY(TestSupport::waitUntil(
        [&] { return batch.jobs.entry(0).status.kind() == JobStatus::Percentage; }));
    batch.runner.requestBreak();
    QVERIFY(TestSupport::waitUntil([&] { return !batch.running; }));

    QCOMPARE(batch.statuses(), (QStringList{Status::Interrupted, QString()}));
    // Said in our words, before the tool's own end.
    QCOMPARE(batch.tooltip(0), QStringLiteral("中断しました"));
    // The log must close with two lines in this order: the notice of the break, then the tool's
    // exit code 1. If the tool's end were logged first, the notice would come last and the check
    // would fail.
    QVERIFY2(batch.jobs.logText(0).endsWith(QStringLiteral("\n中断しました\n終了コード 1\n")),
             qPrintable(batch.jobs.logText(0)));
    // A partial .wv, .wvc or .wav would make the two lists differ, and so would a missing source.
    QCOMPARE(filesIn(m_folder.path()), filesBefore);
    // The first readAll left the position at the end of the file, so without the seek the second
    // read would return nothing.
    QVERIFY(sourceFile.seek(0));
    QCOMPARE(sourceFile.readAll(), sourceBytes);
}

void TestBatchRunner::failedRunKeepsSourceDespiteDelete() {
    // -d deletes the source only after success: a compression whose output cannot be created
    // (a folder holds its name) and an unpack of a damaged file must leave the source where it was.
    const QString source = m_folder.wav(QStringLiteral("keep.wav"), 1);
    const QString damaged = m_folder.filePath(QStringLiteral("damaged.wv"));
    // writePlan serves here as a plain file writer. The bytes begin with "wvpk", the mark of a
    // WavPack block, but no valid block follows, so the extension passes and the tool itself has
    // to reject the content.
    TestSupport::writePlan(damaged, {"wvpk but not really"});
    // This makes a folder called keep.wv, not a file. The tool cannot create its output under a
    // name that a folder already has, so the run fails after it has started.
    QVERIFY(QDir().mkpath(m_folder.filePath(QStringLiteral("out/keep.wv"))));

    Batch batch;
    batch.tools = TestSupport::realTools();
    batch.settings.lossless.deleteSource = true;
    batch.settings.lossless.outputFolder = m_folder.filePath(QStringLiteral("out/"));
    batch.settings.hybrid.deleteSource = true;
    batch.settings.hybrid.outputFolder = batch.settings.lossless.outputFolder;
    batch.settings.unpack.deleteSource = true;
    batch.add({source});
    // The row is not cleared between the two modes, so the hybrid run depends on the source having
    // survived the lossless one.
    for (ModeTab tab : {LosslessTab, HybridTab}) {
        batch.settings.activeTab = ModeTab(tab);
        QVERIFY(batch.runToEnd());
        QCOMPARE(batch.statuses(), QStringList{Status::Error});
        QVERIFY(QFile::exists(source));
    }
    batch.jobs.clear();
    batch.add({damaged});
    batch.settings.activeTab = UnpackTab;
    QVERIFY(batch.runToEnd());
    QCOMPARE(batch.statuses(), QStringList{Status::Error});
    QVERIFY(QFile::exists(damaged));
}

void TestBatchRunner::awkwardNamesAndOutputFolder() {
    // The names hold what a shell or an option parser could take for its own: spaces, quotes, a
    // command substitution and a variable, a leading dash, non-ASCII letters, and backslashes, one
    // of them right before the dot.
    const QStringList names = {
        QStringLiteral("with space.wav"),          QStringLiteral("say \"hi\".wav"),
        QStringLiteral("$(touch pwned)$HOME.wav"), QStringLiteral("-dash.wav"),
        QStringLiteral("日本語 ファイル.wav"),     QStringLiteral("back\\slash\\.wav")};
    QStringList paths;
    for (const QString &name : names)
        paths << m_folder.wav(name, 0.5);
    const QString out = m_folder.filePath(QStringLiteral("out folder/"));
    QVERIFY(QDir().mkpath(out));

    Batch batch;
    batch.tools = TestSupport::realTools();
    batch.add(paths);
    QVERIFY(batch.runToEnd());
    QCOMPARE(batch.statuses(), QStringList(names.size(), Status::Done));
    for (const QString &name : names)
        QVERIFY2(QFile::exists(m_folder.filePath(QString(name).replace(".wav", ".wv"))),
                 qPrintable(name));
    QVERIFY(!QFile::exists(m_folder.filePath(QStringLiteral("pwned"))));

    // The same six rows run again with just the folder changed. It is a path with a space in it
    // and ends in a delimiter, the form that the missing-folder test leaves out.
    batch.settings.lossless.outputFolder = out;
    QVERIFY(batch.runToEnd());
    QCOMPARE(batch.statuses(), QStringList(names.size(), Status::Done));
    // Six entries must give six files. A name cut short or altered on the way to the tool could
    // make two outputs share one path and lower the count.
    QCOMPARE(filesIn(out).size(), names.size());
}

void TestBatchRunner::missingOutputFolderIsMade_data() {
    QTest::addColumn<int>("tab");
    // The extension of the files that the tab's tool writes, used both for the expected names and
    // for the one name that must not appear.
    QTest::addColumn<QString>("extension");
    QTest::newRow("lossless") << int(LosslessTab) << ".wv";
    QTest::newRow("hybrid") << int(HybridTab) << ".wv";
    QTest::newRow("unpack") << int(UnpackTab) << ".wav";
}

void TestBatchRunner::missingOutputFolderIsMade() {
    // Typed without the trailing delimiter, the folder once became one file name that each
    // entry replaced.
    QFETCH(int, tab);
    QFETCH(QString, extension);
    const QStringList names = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    QStringList sources;
    for (const QString &name : names) {
        const QString wavPath = m_folder.wav(name + QStringLiteral(".wav"), 0.5);
        // For unpacking, each .wav is first packed with -d, which deletes it after success. The
        // folder then holds the .wv files as the sole inputs.
        if (tab == UnpackTab) {
            QCOMPARE(QProcess::execute(TestSupport::realTools().compressor,
                                       {QStringLiteral("-q"), QStringLiteral("-d"), wavPath}),
                     0);
            sources << m_folder.filePath(name + QStringLiteral(".wv"));
        } else {
            sources << wavPath;
        }
    }
    // Two levels are missing, "new" and "sub folder" inside it, so making just the last one would
    // not do.
    const QString out = m_folder.filePath(QStringLiteral("new/sub folder"));

    Batch batch;
    batch.tools = TestSupport::realTools();
    batch.settings.activeTab = ModeTab(tab);
    batch.settings.lossless.outputFolder = out;
    batch.settings.hybrid.outputFolder = out;
    // With correction files on, each hybrid entry would add a .wvc to the folder, and the listing
    // would no longer match one expected name per entry.
    batch.settings.hybrid.correctionFile = false;
    batch.settings.unpack.outputFolder = out;
    batch.add(sources);
    QVERIFY(batch.runToEnd());
    QCOMPARE(batch.statuses(), QStringList(names.size(), Status::Done));
    QStringList expected;
    for (const QString &name : names)
        expected << name + extension;
    QCOMPARE(filesIn(out), expected);
    // Were the folder taken for a file name, the output would land beside it, as "new/sub
    // folder.wv" in the packing rows.
    QVERIFY(!QFileInfo::exists(out + extension));
}

void TestBatchRunner::uncreatableOutputFolderFailsEachEntry() {
    // A plain file stands where the path needs a folder, so creating "plain file/out" fails
    // whatever rights the user running the test has.
    const QString blocker = m_folder.filePath(QStringLiteral("plain file"));
    TestSupport::writePlan(blocker, {"not a folder"});
    QStringList sources;
    for (const char *name : {"a.wav", "b.wav", "c.wav"})
        sources << m_folder.wav(QString::fromUtf8(name), 0.5);
    const QStringList filesBefore = filesIn(m_folder.path());
    const QByteArray firstBytes = TestSupport::wavData(sources.first());

    Batch batch;
    batch.tools = TestSupport::realTools();
    // Deleting is switched on so that the check of the listing means something: an entry that
    // fails before its tool runs must not cost the user the source.
    batch.settings.lossless.deleteSource = true;
    batch.settings.lossless.outputFolder = blocker + QStringLiteral("/out");
    batch.add(sources);
    QVERIFY(batch.runToEnd());
    QCOMPARE(batch.statuses(), QStringList(sources.size(), Status::Error));
    // Three failed entries still make one batch with one end, and the reason is booked on the
    // entries instead of being reported through failures or errors.
    QCOMPARE(batch.ends, 1);
    QVERIFY(batch.failures.isEmpty() && batch.errors.isEmpty());
    // Each entry says why, in the system's words after ours, and no tool ran for it.
    const QString reason =
        QStringLiteral("出力フォルダを作成できません: ") + blocker + QStringLiteral("/out/ (");
    // The expected start has "/out/" although "/out" was typed, so the delimiter has been added by
    // then. It stops at the opening bracket because the system's wording after it can differ
    // between machines.
    for (int row = 0; row < sources.size(); ++row) {
        QVERIFY2(batch.tooltip(row).startsWith(reason), qPrintable(batch.tooltip(row)));
        // The whole log is that one line. A started tool would have added its command, beginning
        // with "$ ", and an exit code.
        QCOMPARE(batch.jobs.logText(row), batch.tooltip(row) + QLatin1Char('\n'));
    }
    QCOMPARE(filesIn(m_folder.path()), filesBefore);
    QCOMPARE(TestSupport::wavData(sources.first()), firstBytes);
}

// Five entries with chosen endings run in one batch, to show that a failure, a skip or a crash
// does not keep the later ones from running.
void TestBatchRunner::outcomesOfFakeTools() {
    Batch batch;
    batch.tools = TestSupport::fakeTools();
    // In works.wav's plan twelve backspaces step back over " 10% done..." and the 60% is written
    // in its place within the same output, so the new figure has to be picked out of rewritten
    // text. The capitals of dies.WAV show that the extension is matched without regard to case,
    // since the entry ends as an error and not as skipped. silent.wav prints nothing and still
    // counts as done, so the exit code decides.
    batch.add(
        {m_folder.fakeInput(QStringLiteral("fails.wav"), {"err creating,  33% done...", "exit 1"}),
         m_folder.fakeInput(QStringLiteral("skipped.mp3"), {}),
         m_folder.fakeInput(
             QStringLiteral("works.wav"),
             {"err creating,  10% done...\\b\\b\\b\\b\\b\\b\\b\\b\\b\\b\\b\\b 60% done...",
              "sleep 50", "err \\rcreated works.wv\\n", "exit 0"}),
         m_folder.fakeInput(QStringLiteral("dies.WAV"), {"signal 11"}),
         m_folder.fakeInput(QStringLiteral("silent.wav"), {"exit 0"})});
    QVERIFY(batch.runToEnd());
    QCOMPARE(batch.statuses(), (QStringList{Status::Error, Status::Skipped, Status::Done,
                                            Status::Error, Status::Done}));
    // Progress went to the entry that ran, never to the skipped one.
    QVERIFY(batch.seen.contains(QStringLiteral("fails.wav=33%")));
    QVERIFY(batch.seen.contains(QStringLiteral("works.wav=60%")));
    // The plan prints no 100%; its last figure is 60%. The full figure is therefore added when the
    // tool ends well.
    QVERIFY(batch.seen.contains(QStringLiteral("works.wav=100%")));
    QCOMPARE(batch.seen.filter(QStringLiteral("skipped.mp3=")),
             QStringList{QStringLiteral("skipped.mp3=中止")});
    QCOMPARE(batch.ends, 1);
}

void TestBatchRunner::logOfEachRun() {
    Batch batch;
    batch.tools = TestSupport::fakeTools();
    // As wavpack prints: progress rewritten in place, then the reason over it, padded.
    const QString path = m_folder.fakeInput(
        QStringLiteral("fails.wav"),
        {"err creating fails.wv,  33% done...",
         "err \\b\\b\\b\\b\\b\\b\\b\\b\\b\\b\\b\\b 66% done...",
         "err \\rfails.wav is not a recognized file type!                 \\n", "exit 1"});
    batch.add({path});
    QVERIFY(batch.runToEnd());
    // The command line is built by the same displayText that the log uses, so any quoting of the
    // temporary path agrees. -t and -y are the options that the default settings give.
    const QString command =
        QStringLiteral("$ ") + Command{batch.tools.compressor, {"-t", "-y", path}}.displayText();
    // The log shows what a terminal would end up with. After the carriage return, the 40
    // characters of the reason cover the 31 of "creating fails.wv,  66% done...", and the padding
    // spaces behind it are dropped.
    QCOMPARE(batch.jobs.logText(0),
             command +
                 QStringLiteral("\nfails.wav is not a recognized file type!\n終了コード 1\n"));
    // The tooltip takes the tool's reason alone, without the command line above it or the exit
    // code below it.
    QCOMPARE(batch.tooltip(0), QStringLiteral("fails.wav is not a recognized file type!"));

    // The next batch's run replaces the log.
    TestSupport::writePlan(path + QStringLiteral(".plan"), {"err all is well\\n", "exit 0"});
    QVERIFY(batch.runToEnd());
    QCOMPARE(batch.jobs.logText(0), command + QStringLiteral("\nall is well\n終了コード 0\n"));
    // A good run leaves no tooltip, although the tool printed a line, and the reason from the
    // failed run before it must be gone too.
    QVERIFY(batch.tooltip(0).isEmpty());
}

void TestBatchRunner::realToolsReasonInTheLog() {
    // The name ends in .wav, so the entry is not skipped and the real tool is the one that finds
    // the content to be no audio.
    const QString text = m_folder.filePath(QStringLiteral("x.wav"));
    TestSupport::writePlan(text, {"not audio at all"});
    Batch batch;
    batch.tools = TestSupport::realTools();
    batch.add({text});
    QVERIFY(batch.runToEnd());
    QCOMPARE(batch.statuses(), QStringList{Status::Error});
    const QString log = batch.jobs.logText(0);
    // Plain words need no quotes, which keeps the command easy to read.
    QVERIFY(log.startsWith(QStringLiteral("$ %1 -t -y %2\n").arg(batch.tools.compressor, text)));
    const QString reason = text + QStringLiteral(" is not a recognized file type!");
    // The newline in front of the reason makes sure that it starts a line of its own, with no rest
    // of other output before it.
    QVERIFY(log.endsWith(QLatin1Char('\n') + reason + QStringLiteral("\n終了コード 1\n")));
    QCOMPARE(batch.tooltip(0), reason);
}

void TestBatchRunner::toolIgnoringTheBreakIsBookedInterrupted() {
    Batch batch;
    batch.tools = TestSupport::fakeTools();
    batch.add({m_folder.fakeInput(QStringLiteral("stubborn.wav"),
                                  {"ignore-int", "err 5% done\\n", "sleep 300", "exit 0"}),
               m_folder.fakeInput(QStringLiteral("next.wav"), {"exit 0"})});
    batch.start();
    // In the plan ignore-int comes before the 5%, so once this figure shows, the tool is already
    // ignoring interrupts. A break sent sooner could still end it and the test would prove
    // nothing.
    QVERIFY(TestSupport::waitUntil(
        [&] { return batch.jobs.entry(0).status.text() == QStringLiteral("5%"); }));
    batch.runner.requestBreak();
    QVERIFY(batch.running); // the tool runs on to its end
    QVERIFY(TestSupport::waitUntil([&] { return !batch.running; }));
    // The tool exits with 0, which would otherwise mean done. The break that was asked for
    // outweighs the exit code, and next.wav is not started.
    QCOMPARE(batch.statuses(), (QStringList{Status::Interrupted, QString()}));
    QCOMPARE(batch.ends, 1);
    // Nothing had halted here, so the batch ends by itself when the tool does. The next test shows
    // the other case, where a break has to release a halted batch.
    QCOMPARE(batch.releases, 0);
}

void TestBatchRunner::missingToolHaltsUntilBreak() {
    Batch batch;
    batch.tools.compressor = m_folder.filePath(QStringLiteral("missing/wavpack"));
    batch.add(
        {m_folder.wav(QStringLiteral("a.wav"), 0.1), m_folder.wav(QStringLiteral("b.wav"), 0.1)});
    batch.start();
    // Checked right after start(), without a wait: the failed launch is reported before start()
    // returns. One failure for two entries shows that b.wav was not tried.
    QCOMPARE(batch.failures.size(), 1);
    QVERIFY(!batch.failures.first().isEmpty());
    QVERIFY(batch.running); // halted: Break stays enabled
    QCOMPARE(batch.ends, 0);
    QVERIFY(batch.jobs.logText(0).endsWith(QStringLiteral("\n起動できません: ") +
                                           batch.failures.first() + QLatin1Char('\n')));
    batch.runner.requestBreak();
    // No tool is running whose end could close the batch, so the break itself does it, before
    // requestBreak returns.
    QCOMPARE(batch.releases, 1);
    QVERIFY(!batch.running);
    // A launch that failed is not an outcome of the entry: both rows stay without a status, while
    // the reason is kept in the first row's log.
    QCOMPARE(batch.statuses(), (QStringList{QString(), QString()}));
}

void TestBatchRunner::allSkippedEndsAtOnce() {
    Batch batch;
    batch.tools = TestSupport::fakeTools();
    // None of these paths needs to exist. The extension is judged before the source is looked for,
    // so the entries are skipped and not reported as missing.
    batch.add({QStringLiteral("/m/a.wv"), QStringLiteral("/m/b"), QStringLiteral("/m/c.wvc")});
    batch.start(); // returns with the batch over: nothing ran
    QVERIFY(!batch.running);
    QCOMPARE(batch.ends, 1);
    QCOMPARE(batch.statuses(), QStringList(3, Status::Skipped));

    // No mode tab active: statuses cleared, nothing starts.
    batch.settings.activeTab = ModeTab(4);
    batch.start();
    QVERIFY(!batch.running);
    QCOMPARE(batch.statuses(), QStringList(3, QString()));
}

void TestBatchRunner::skippedEntrySaysWhatTheModeTakes_data() {
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("reason");

    // The two packing modes share this text. A change to the extensions they take, or to their
    // order, has to be made here as well.
    const QString audio =
        QStringLiteral("このモードで扱うのは .wav, .aif, .aiff, .caf, .w64, .dff, "
                       ".dsf, .flac です");
    QTest::newRow("lossless, a WavPack file") << int(LosslessTab) << "/m/a.wv" << audio;
    QTest::newRow("hybrid, no extension") << int(HybridTab) << "/m/a" << audio;
    QTest::newRow("unpack, an AIFF file")
        << int(UnpackTab) << "/m/a.aif" << QStringLiteral("このモードで扱うのは .wv です");
}

void TestBatchRunner::skippedEntrySaysWhatTheModeTakes() {
    QFETCH(int, tab);
    QFETCH(QString, path);
    QFETCH(QString, reason);

    Batch batch;
    batch.tools = TestSupport::fakeTools();
    batch.settings.activeTab = ModeTab(tab);
    batch.add({path});
    batch.start();
    QVERIFY(!batch.running);
    QCOMPARE(batch.statuses(), QStringList{Status::Skipped});
    // The reason is the complete log, with no command line, because the entry is turned down
    // before a tool is started.
    QCOMPARE(batch.jobs.logText(0), reason + QLatin1Char('\n'));
    QCOMPARE(batch.tooltip(0), reason);
}

void TestBatchRunner::changesDuringABatch() {
    Batch batch;
    batch.tools = TestSupport::fakeTools();
    const QString argsFile = m_folder.filePath(QStringLiteral("args"));
    batch.add({m_folder.fakeInput(QStringLiteral("first.wav"), {"sleep 200", "exit 0"})});
    batch.start();
    // While the first runs: switch to unpack and append entries.
    batch.settings.activeTab = UnpackTab;
    // The two new entries tell the modes apart. In lossless mode second.wv would be skipped and
    // third.wav run; the expected result is the reverse, so the tab is read when an entry starts
    // and not when the batch does.
    batch.add({m_folder.fakeInput(QStringLiteral("second.wv"),
                                  {QStringLiteral("args ") + argsFile, "exit 0"}),
               m_folder.fakeInput(QStringLiteral("third.wav"), {"exit 0"})});
    QVERIFY(TestSupport::waitUntil([&] { return !batch.running; }));
    QCOMPARE(batch.statuses(), (QStringList{Status::Done, Status::Done, Status::Skipped}));
    QFile args(argsFile);
    QVERIFY(args.open(QIODevice::ReadOnly));
    // The arguments are recorded with a zero byte after each. The length 6 has to be given because
    // a QByteArray made from the bare literal would stop at the first zero and compare just "-t".
    QVERIFY(args.readAll().startsWith(QByteArray("-t\0-y\0", 6))); // the unpack options
}

// Rows move up when one above them is removed, so the batch must follow its entry and not a row
// number, and must cope with the running entry disappearing.
void TestBatchRunner::removingRowsDuringABatch() {
    Batch batch;
    batch.tools = TestSupport::fakeTools();
    batch.add({m_folder.fakeInput(QStringLiteral("a.wav"), {"exit 0"}),
               m_folder.fakeInput(QStringLiteral("b.wav"), {"sleep 300", "exit 0"}),
               m_folder.fakeInput(QStringLiteral("c.wav"), {"sleep 300", "exit 0"}),
               m_folder.fakeInput(QStringLiteral("d.wav"), {"exit 0"})});
    batch.start();
    QVERIFY(
        TestSupport::waitUntil([&] { return batch.jobs.entry(0).status.text() == Status::Done; }));
    // b runs: remove the row above it; then, while c runs, remove c itself.
    batch.jobs.remove({0});
    // Row 0 is now b, which was row 1 when it started. Its result has to arrive at the new
    // position for this wait to end.
    QVERIFY(
        TestSupport::waitUntil([&] { return batch.jobs.entry(0).status.text() == Status::Done; }));
    QCOMPARE(batch.jobs.entry(0).name, QStringLiteral("b.wav"));
    // c sits in row 1 and is running, as b has just finished. Once it is removed, d moves into row
    // 1 and must still get its own run.
    batch.jobs.remove({1});
    QVERIFY(TestSupport::waitUntil([&] { return !batch.running; }));
    QCOMPARE(batch.jobs.count(), 2);
    QCOMPARE(batch.jobs.entry(1).name, QStringLiteral("d.wav"));
    QCOMPARE(batch.statuses(), (QStringList{Status::Done, Status::Done}));
    // A single change for d, from nothing to done, shows that the end of the removed c was not
    // booked on the row that took its place.
    QCOMPARE(batch.seen.filter(QStringLiteral("d.wav=")),
             QStringList{QStringLiteral("d.wav=完了")});
}

void TestBatchRunner::selfExtractorStep_data() {
    QTest::addColumn<int>("tab");
    // OUT and SOURCE are words that the test replaces with real paths, since the folder's path is
    // not known when the rows are written.
    QTest::addColumn<QString>("outputFolder"); // as typed; OUT stands for a missing folder
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("exeFolder"); // where x.exe is made: SOURCE, OUT, or none
    QTest::newRow("lossless") << int(LosslessTab) << "" << Status::Done << "SOURCE";
    QTest::newRow("hybrid") << int(HybridTab) << "" << Status::Done << "SOURCE";
    QTest::newRow("lossless, output elsewhere")
        << int(LosslessTab) << "OUT" << Status::Done << "OUT";
    QTest::newRow("hybrid, output elsewhere") << int(HybridTab) << "OUT" << Status::Done << "OUT";
    // The user's own options are not read for a folder: the step looks beside the source.
    QTest::newRow("lossless, user's own -o")
        << int(LosslessTab) << R"(-o "OUT/")" << Status::Interrupted << "none";
}

void TestBatchRunner::selfExtractorStep() {
    QFETCH(int, tab);
    QFETCH(QString, outputFolder);
    QFETCH(QString, status);
    QFETCH(QString, exeFolder);
    const QString out = m_folder.filePath(QStringLiteral("made for it"));
    // Just the row that passes its own -o has the folder made beforehand. In the rows where OUT is
    // given as a plain folder it stays missing, so the batch has to create it before the tool and
    // the copy can use it.
    QVERIFY(!outputFolder.startsWith(QLatin1Char('-')) || QDir().mkpath(out));
    outputFolder.replace(QStringLiteral("OUT"), out);
    exeFolder.replace(QStringLiteral("SOURCE"), m_folder.path())
        .replace(QStringLiteral("OUT"), out);
    const QString folder = exeFolder == QStringLiteral("none") ? QString() : exeFolder;

    Batch batch;
    batch.tools = TestSupport::realTools();
    batch.settings.activeTab = ModeTab(tab);
    batch.settings.lossless.selfExtractor = true;
    batch.settings.hybrid.selfExtractor = true;
    batch.settings.lossless.outputFolder = outputFolder;
    batch.settings.hybrid.outputFolder = outputFolder;
    const QString source = m_folder.wav(QStringLiteral("x.wav"), 1);
    batch.add({source, m_folder.wav(QStringLiteral("y.wav"), 1)});
    QVERIFY(batch.runToEnd());
    // Both entries get the same status, so a failed copy after x does not keep y from being
    // packed. No break was requested in this test: Interrupted here means that the second step
    // failed.
    QCOMPARE(batch.statuses(), QStringList(2, status));
    QVERIFY(batch.errors.isEmpty());

    // Both steps are logged: each command and how it ended; a failed copy says why.
    const bool copied = status == Status::Done;
    const QString log = batch.jobs.logText(0);
    // One shell command per entry: the copy is a single step, logged after the packing command in
    // the same log.
    QCOMPARE(log.count(QStringLiteral("\n$ /bin/sh -c ")), 1);
    QVERIFY(log.endsWith(copied ? QStringLiteral("\n終了コード 0\n")
                                : QStringLiteral("\n終了コード 1\n")));
    if (!copied) {
        // The message names x.wv beside the source, which is where the step looked, while the tool
        // had written it to the folder given by the user's -o.
        QVERIFY2(batch.tooltip(0).contains(m_folder.filePath(QStringLiteral("x.wv"))),
                 qPrintable(log));
        QVERIFY(log.contains(batch.tooltip(0) + QStringLiteral("\n終了コード 1\n")));
    }

    if (folder.isEmpty()) {
        // The failed copy must leave no half-made .exe behind, yet the packed files from the first
        // step stay in their folder.
        QCOMPARE(QDir(m_folder.path()).entryList({QStringLiteral("*.exe")}, QDir::Files),
                 QStringList());
        QCOMPARE(filesIn(out), (QStringList{QStringLiteral("x.wv"), QStringLiteral("y.wv")}));
        return;
    }

    // X.exe is the stub and X.wv, beside that X.wv.
    const QString exe = folder + QStringLiteral("/x.exe");
    QFile stub(batch.tools.selfExtractorStub);
    QFile wv(folder + QStringLiteral("/x.wv"));
    QFile built(exe);
    QVERIFY(stub.open(QIODevice::ReadOnly) && wv.open(QIODevice::ReadOnly) &&
            built.open(QIODevice::ReadOnly));
    // Order matters: the stub comes first because it is the program that starts, and the packed
    // audio follows unchanged.
    QCOMPARE(built.readAll(), stub.readAll() + wv.readAll());
    QVERIFY(QFile::exists(folder + QStringLiteral("/y.exe")));
    if (tab == HybridTab)
        return; // lossy: its audio differs from the source by design

    // It works: run, it gives the source back byte for byte.
    const QString restored = m_folder.filePath(QStringLiteral("restored.wav"));
    QCOMPARE(QProcess::execute(exe, {QStringLiteral("-o"), restored}), 0);
    QFile original(source);
    QFile result(restored);
    QVERIFY(original.open(QIODevice::ReadOnly) && result.open(QIODevice::ReadOnly));
    QCOMPARE(result.readAll(), original.readAll());
}

void TestBatchRunner::selfExtractorFollowsItsOwnEntry() {
    // A folder typed while a tool runs is for the entries that start later: the running
    // entry's self-extractor still looks where its tool wrote.
    const QString first = m_folder.filePath(QStringLiteral("first"));
    const QString second = m_folder.filePath(QStringLiteral("second"));
    Batch batch;
    batch.tools = TestSupport::realTools();
    batch.settings.lossless.selfExtractor = true;
    batch.settings.lossless.outputFolder = first;
    batch.add({m_folder.wav(QStringLiteral("x.wav"), 1), m_folder.wav(QStringLiteral("y.wav"), 1)});
    batch.start(); // x starts at once
    // Changed after x has started but before its copy step. x must keep the folder it started with
    // for both steps, while y, started later, reads the new one.
    batch.settings.lossless.outputFolder = second;
    QVERIFY(TestSupport::waitUntil([&] { return !batch.running; }));
    QCOMPARE(batch.statuses(), QStringList(2, Status::Done));
    QCOMPARE(filesIn(first), (QStringList{QStringLiteral("x.exe"), QStringLiteral("x.wv")}));
    QCOMPARE(filesIn(second), (QStringList{QStringLiteral("y.exe"), QStringLiteral("y.wv")}));
}

QTEST_GUILESS_MAIN(TestBatchRunner)
void TestBatchRunner::breakDuringTheSelfExtractorCopy() {
    // A stub that is a named pipe nobody writes holds the copy until the break.
    const QString stub = m_folder.filePath(QStringLiteral("stub.fifo"));
    // Opening a named pipe for reading waits until someone opens it for writing. No one does, so
    // the copy stays at work for as long as the test needs.
    QCOMPARE(::mkfifo(QFile::encodeName(stub).constData(), 0600), 0);
    Batch batch;
    batch.tools = TestSupport::realTools();
    batch.tools.selfExtractorStub = stub;
    batch.settings.lossless.selfExtractor = true;
    batch.add({m_folder.wav(QStringLiteral("x.wav"), 1)});
    batch.start();
    // The shell command appears in the log when the copy begins. A break before that would hit the
    // packing tool and test the other kind of interruption.
    QVERIFY(TestSupport::waitUntil(
        [&] { return batch.jobs.logText(0).contains(QStringLiteral("\n$ /bin/sh -c ")); }));
    batch.runner.requestBreak();
    QVERIFY(TestSupport::waitUntil([&] { return !batch.running; }));

    QCOMPARE(batch.statuses(), QStringList{Status::Interrupted});
    QCOMPARE(batch.tooltip(0), QStringLiteral("中断しました"));
    // Said before the copy's own end.
    const QStringList lines = batch.jobs.logText(0).split(u'\n', Qt::SkipEmptyParts);
    // SkipEmptyParts drops the empty piece after the final newline, so the last item is the line
    // for the copy's end and the one before it must be the notice.
    QVERIFY2(lines.size() >= 2 && lines.at(lines.size() - 2) == QStringLiteral("中断しました"),
             qPrintable(batch.jobs.logText(0)));
    // An .exe that was begun must not stay after the break, as it could be taken for a working
    // one.
    QVERIFY(!QFile::exists(m_folder.filePath(QStringLiteral("x.exe"))));
}

void TestBatchRunner::goneSourceSaysSo_data() {
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("name");
    QTest::newRow("WAV") << int(LosslessTab) << "gone.wav";
    // A .flac source takes a different route to the packer, but its absence has to be reported in
    // the same words as for the others.
    QTest::newRow("FLAC, through flac") << int(LosslessTab) << "gone.flac";
    QTest::newRow("WavPack") << int(UnpackTab) << "gone.wv";
}

void TestBatchRunner::goneSourceSaysSo() {
    // Exec pressed again after the sources went, as "ソースファイルを削除する" does.
    QFETCH(int, tab);
    QFETCH(QString, name);
    const QString gone = m_folder.filePath(name);
    Batch batch;
    batch.tools = TestSupport::realTools();
    batch.settings.activeTab = ModeTab(tab);
    // The file called gone is named but not created. here.wav exists, so the batch also has an
    // entry with a source behind the missing one.
    batch.add({gone, m_folder.wav(QStringLiteral("here.wav"), 0.2)});
    batch.settings.activeTab = ModeTab(tab);
    QVERIFY(batch.runToEnd());
    // Just the first status is checked, because the second depends on the tab: unpacking skips
    // here.wav, while the lossless rows pack it.
    QCOMPARE(batch.statuses().first(), Status::Error);
    QCOMPARE(batch.tooltip(0), QStringLiteral("ソースファイルがありません: ") + gone);
    // Said before any tool ran, in one line.
    QCOMPARE(batch.jobs.logText(0), batch.tooltip(0) + QLatin1Char('\n'));
}

void TestBatchRunner::longRunOfGoneSources() {
    // Each ends before its run has started, one after another in the loop that starts them.
    QStringList gone;
    // Were each entry started from inside the end of the one before, the calls would nest up to
    // 20000 deep and could exhaust the stack. A short list would not show this.
    for (int i = 0; i < 20000; ++i)
        gone << m_folder.filePath(QStringLiteral("gone %1.wav").arg(i));
    Batch batch;
    batch.tools = TestSupport::realTools();
    batch.add(gone);
    QVERIFY(batch.runToEnd());
    QCOMPARE(batch.statuses(), QStringList(gone.size(), Status::Error));
    // However many entries fail at once, the end of the batch is told a single time.
    QCOMPARE(batch.ends, 1);
}

#include "tst_BatchRunner.moc"
