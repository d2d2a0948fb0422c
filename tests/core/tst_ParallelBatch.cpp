// Several entries at once: the rules of one entry at a time hold for every slot. Each case runs
// with 1, 2 and 3 entries at once; fake tools wait at a gate file until the test lets them go,
// so the test decides when each entry ends.
#include "BatchFixture.h"
#include "ChildProcess.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <algorithm>

// Drives a batch of scripted fake tools step by step and compares statuses, progress and end
// signals with what the gates allowed. A case builds its inputs with gated, adds them to a Batch,
// starts it, then opens gates one by one and waits for the effect to show. What has started is
// read from a log the tools write themselves, and what is running is read from the runner's child
// objects, so the two views check each other. The gates and that log share one folder, which init
// has to renew first. The round trip alone uses the real tools and no gates.
class TestParallelBatch : public QObject {
    Q_OBJECT
private slots:
    void init();
    void startOrderAndOutcomes_data() { addJobs(); }
    void startOrderAndOutcomes();
    void breakWithSeveralRunning_data() { addJobs(); }
    void breakWithSeveralRunning();
    void startFailureWithOthersRunning_data() { addJobs(); }
    void startFailureWithOthersRunning();
    void rowsRemovedMidBatch_data() { addJobs(); }
    void rowsRemovedMidBatch();
    void selfExtractorPerEntry_data() { addJobs(); }
    void selfExtractorPerEntry();
    void realRoundTripsTwoAtOnce();
    void progressAtKnownPoints();
    void progressAfterABreak_data();
    void progressAfterABreak();

private:
    // Supplies the jobs column that QFETCH reads; Qt Test pairs a _data slot with its case by
    // name, so a new parallel case needs such a slot too.
    static void addJobs() {
        QTest::addColumn<int>("jobs");
        for (int jobs = 1; jobs <= 3; ++jobs)
            QTest::addRow("%d at once", jobs) << jobs;
    }

    // An input whose fake tool notes its start in the log, runs the lines before, waits at its
    // gate and then runs the lines after.
    QString gated(const QString &name, const QStringList &before = {},
                  const QStringList &after = {QStringLiteral("exit 0")}) {
        // The log line comes first, so a start is noted before the tool prints anything or waits.
        // The two-argument arg fills both places in one pass, so a percent sign in the folder's
        // path is not taken for a placeholder.
        return m_folder.fakeInput(
            name, QStringList{QStringLiteral("append %1 %2").arg(logPath(), name)} + before +
                      QStringList{QStringLiteral("wait ") + gatePath(name)} + after);
    }
    QString gatePath(const QString &name) const { return m_folder.filePath(name + ".gate"); }
    QString logPath() const { return m_folder.filePath(QStringLiteral("started.log")); }
    // The file's existence is the signal, so it stays empty. It also remains, which lets a case
    // open a gate before its tool has started.
    void open(const QString &name) const { QFile(gatePath(name)).open(QIODevice::WriteOnly); }
    // The entries whose tools have started, as the tools noted it.
    QStringList started() const {
        // Until the first tool has written its line there is no log, and that counts as no starts.
        // The names stand in the order in which the tools wrote them.
        QFile log(logPath());
        if (!log.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    bool startedCount(int count) const {
        // Waiting for at least count ends at once when too many have started; the exact comparison
        // then fails. A surplus start logged later escapes this check, which is why cases compare
        // the size again at their end.
        return TestSupport::waitUntil([&] { return started().size() >= count; }) &&
               started().size() == count;
    }
    static int runningTools(const Batch &batch) {
        // Relies on the child processes being QObject descendants of the runner. The state is
        // tested as well, so an ended process whose object still exists is not counted.
        const QList<ChildProcess *> children = batch.runner.findChildren<ChildProcess *>();
        return int(std::count_if(children.begin(), children.end(), [](ChildProcess *child) {
            return child->state() == ChildProcess::State::Running;
        }));
    }
    static QString statusOf(const Batch &batch, const QString &name) {
        for (int row = 0; row < batch.jobs.count(); ++row) {
            if (batch.jobs.entry(row).name == name)
                return batch.jobs.entry(row).status.text();
        }
        // Differs from the empty text of an entry that has no status yet, so a removed row cannot
        // pass for a waiting one.
        return QStringLiteral("(gone)");
    }
    // Takes a copy, so the caller's order survives. Needed where several tools start together and
    // may reach the log in any order.
    static QStringList sorted(QStringList list) {
        list.sort();
        return list;
    }

    TestSupport::InputFolder m_folder;
};

void TestParallelBatch::init() {
    // A gate left from an earlier row would let the next row's tool through at once, and an old
    // log would spoil its counts. If this check fails, Qt Test does not run the case.
    QVERIFY(m_folder.renew());
}

void TestParallelBatch::startOrderAndOutcomes() {
    QFETCH(int, jobs);
    Batch batch;
    batch.tools = TestSupport::fakeTools();
    batch.settings.jobs = jobs;
    batch.add({gated(QStringLiteral("a.wav"), {"err creating,  40% done...\\n"}),
               m_folder.filePath(QStringLiteral("b.mp3")),
               gated(QStringLiteral("c.wav"), {"err  33% done\\n"}, {"exit 1"}),
               gated(QStringLiteral("d.wav")), gated(QStringLiteral("e.WAV"), {}, {"signal 11"}),
               gated(QStringLiteral("f.wav"))});
    // Five names for six entries: b.mp3 is skipped without a tool, so it must neither use up a
    // slot nor appear in the log.
    const QStringList runnable = {"a.wav", "c.wav", "d.wav", "e.WAV", "f.wav"};

    batch.start();
    // Checked without waiting: start has to fill the slots before it returns.
    QCOMPARE(runningTools(batch), jobs);
    QVERIFY(startedCount(jobs));
    QCOMPARE(sorted(started()), sorted(runnable.mid(0, jobs)));

    // Let the running ones go newest first: each freed slot takes the next entry of the list,
    // whichever entry ended.
    QStringList running = runnable.mid(0, jobs);
    // Index of the next name expected to start. With 2 at once, a and c run first; opening c
    // brings d, then d brings e, e brings f, and a, the oldest, ends last.
    int next = jobs;
    while (!running.isEmpty()) {
        const QString last = running.takeLast();
        open(last);
        // An empty status or a percentage means the tool is still running; other text means its
        // end has been booked.
        QVERIFY(TestSupport::waitUntil([&] {
            const QString status = statusOf(batch, last);
            return !status.isEmpty() && !status.endsWith(QLatin1Char('%'));
        }));
        if (next < runnable.size()) {
            QVERIFY(startedCount(next + 1));
            // One slot was freed, so exactly one start follows and the log's last line is certain;
            // no sorting is needed here.
            QCOMPARE(started().last(), runnable[next]);
            running.append(runnable[next++]);
        }
        QCOMPARE(runningTools(batch), int(running.size()));
    }
    QVERIFY(TestSupport::waitUntil([&] { return !batch.running; }));

    // Statuses come in list order, not in the order of ending. Exit code 1 and death by a signal
    // both count as an error.
    QCOMPARE(batch.statuses(), (QStringList{Status::Done, Status::Skipped, Status::Error,
                                            Status::Done, Status::Error, Status::Done}));
    QCOMPARE(started().size(), runnable.size());
    QVERIFY(batch.seen.contains(QStringLiteral("a.wav=40%")));
    QVERIFY(batch.seen.contains(QStringLiteral("c.wav=33%")));
    // One status change in total: the skipped entry goes straight to its final text without
    // showing a percentage.
    QCOMPARE(batch.seen.filter(QStringLiteral("b.mp3=")), QStringList{"b.mp3=中止"});
    // Each entry's log holds what its own tool said, however the runs overlapped.
    QVERIFY(batch.jobs.logText(0).contains(QStringLiteral("40% done")));
    QVERIFY(!batch.jobs.logText(0).contains(QStringLiteral("33% done")));
    QVERIFY(batch.jobs.logText(2).contains(QStringLiteral("33% done")));
    QVERIFY(!batch.jobs.logText(2).contains(QStringLiteral("40% done")));
    QCOMPARE(batch.ends, 1);
    QCOMPARE(batch.runner.state(), BatchRunner::State::Idle);
}

void TestParallelBatch::breakWithSeveralRunning() {
    QFETCH(int, jobs);
    Batch batch;
    batch.tools = TestSupport::fakeTools();
    batch.settings.jobs = jobs;
    // The first one ignores the break and runs on until its gate opens.
    batch.add({gated(QStringLiteral("e0.wav"), {"ignore-int", "err 5% done\\n"})});
    for (int i = 1; i < 5; ++i)
        batch.add({gated(QStringLiteral("e%1.wav").arg(i), {"err 5% done\\n"})});

    batch.start();
    // The 5% line comes after ignore-int in the first script, so seeing it proves that tool
    // already ignores the interrupt. Breaking earlier could end it before its gate opens.
    QVERIFY(TestSupport::waitUntil(
        [&] { return batch.statuses().count(QStringLiteral("5%")) == jobs; }));
    batch.runner.requestBreak();
    QCOMPARE(batch.runner.state(), BatchRunner::State::Breaking);
    QVERIFY(TestSupport::waitUntil([&] { return runningTools(batch) == 1; }));
    // Delivers pending events first, so a batch that wrongly ended along with the other tools
    // would be noticed by the next checks.
    QCoreApplication::processEvents();
    QVERIFY(batch.running); // the batch waits for the last child
    QCOMPARE(batch.ends, 0);
    QCOMPARE(batch.jobs.entry(0).status.text(), QStringLiteral("5%"));

    open(QStringLiteral("e0.wav")); // ends with 0 all the same
    QVERIFY(TestSupport::waitUntil([&] { return !batch.running; }));
    // With 2 at once, the first two read interrupted and the other three stay empty. The exit code
    // 0 of the first does not turn it into done, because it ended after the break.
    QStringList expected(5, QString());
    for (int i = 0; i < jobs; ++i)
        expected[i] = Status::Interrupted;
    QCOMPARE(batch.statuses(), expected);
    QCOMPARE(batch.ends, 1);
    QCOMPARE(batch.releases, 0);
    QCOMPARE(started().size(), jobs);
}

void TestParallelBatch::startFailureWithOthersRunning() {
    QFETCH(int, jobs);
    Batch batch;
    batch.tools = TestSupport::fakeTools();
    batch.settings.jobs = jobs;
    for (int i = 0; i < 5; ++i)
        batch.add({gated(QStringLiteral("e%1.wav").arg(i))});

    batch.start();
    // The tools must be running before the path changes, so that the bad path meets only the next
    // start.
    QVERIFY(startedCount(jobs));
    // The next start fails; the others still run.
    batch.tools.compressor = m_folder.filePath(QStringLiteral("missing/wavpack"));
    batch.runner.setToolPaths(batch.tools);
    // Frees one slot. With 2 at once, e2 is the entry whose start then fails while e1 runs on.
    open(QStringLiteral("e0.wav"));
    QVERIFY(TestSupport::waitUntil([&] { return !batch.failures.isEmpty(); }));
    QCOMPARE(batch.failures.size(), 1);
    QCOMPARE(batch.runner.state(), BatchRunner::State::Halted);
    QCOMPARE(runningTools(batch), jobs - 1);

    // They finish and are booked; nothing new starts and the batch stays halted.
    for (int i = 1; i < jobs; ++i)
        open(QStringLiteral("e%1.wav").arg(i));
    // Waits on the children rather than on batch.running, which stays true while the batch is
    // halted.
    QVERIFY(TestSupport::waitUntil([&] { return !batch.runner.childRunning(); }));
    QCoreApplication::processEvents();
    // The entry whose start failed keeps an empty status, like those never tried: with 2 at once,
    // e0 and e1 are done and e2 to e4 are empty.
    QStringList expected(5, QString());
    for (int i = 0; i < jobs; ++i)
        expected[i] = Status::Done;
    QCOMPARE(batch.statuses(), expected);
    QVERIFY(batch.running);
    QCOMPARE(batch.ends, 0);
    QCOMPARE(batch.failures.size(), 1);
    QCOMPARE(started().size(), jobs);

    // No child is left to wait for, so the break ends the halted batch within the call and the
    // checks below need no waiting.
    batch.runner.requestBreak();
    QCOMPARE(batch.releases, 1);
    QVERIFY(!batch.running);
    QCOMPARE(batch.runner.state(), BatchRunner::State::Idle);
    QCOMPARE(batch.statuses(), expected);
}

void TestParallelBatch::rowsRemovedMidBatch() {
    QFETCH(int, jobs);
    Batch batch;
    batch.tools = TestSupport::fakeTools();
    batch.settings.jobs = jobs;
    QStringList names;
    // Seven entries leave some untouched even with 3 at once: row 0 is done, rows 1 to 3 run, row
    // 4 is removed while waiting, and rows 5 and 6 follow.
    for (int i = 0; i < 7; ++i) {
        names << QStringLiteral("e%1.wav").arg(i);
        batch.add({gated(names.last(), {"err 50% done\\n"})});
    }

    batch.start();
    QVERIFY(startedCount(jobs));
    open(names[0]);
    // The replacement's start shows that the end of the first entry has been handled, so its
    // status can be compared directly.
    QVERIFY(startedCount(jobs + 1));
    QCOMPARE(batch.jobs.entry(0).status.text(), Status::Done);
    QVERIFY(TestSupport::waitUntil(
        [&] { return batch.statuses().mid(1, jobs) == QStringList(jobs, "50%"); }));
    // Remove a finished entry, a running one and one that has not started yet.
    const QString running = names[1];
    const QString waiting = names[jobs + 1];
    // The rows are numbered as before the removal, so they go in one call; removing them singly
    // would shift the later ones.
    batch.jobs.remove({0, 1, jobs + 1});
    for (const QString &name : names)
        open(name);
    QVERIFY(TestSupport::waitUntil([&] { return !batch.running; }));

    QStringList remaining = names;
    remaining.removeAll(names[0]);
    remaining.removeAll(running);
    remaining.removeAll(waiting);
    QStringList left;
    for (int row = 0; row < batch.jobs.count(); ++row)
        left << batch.jobs.entry(row).name;
    QCOMPARE(left, remaining);
    QCOMPARE(batch.statuses(), QStringList(remaining.size(), Status::Done));
    // Every entry still in the list ran exactly once; the one removed before its turn never.
    QStringList expectedStarts = names;
    expectedStarts.removeAll(waiting);
    QCOMPARE(sorted(started()), sorted(expectedStarts));
    // The removed running entry's end was booked nowhere.
    QCOMPARE(batch.seen.filter(running + QLatin1Char('=')), QStringList{running + "=50%"});
    // One more than the rows left, for names[0], which was done before its row was removed: 4 + 1
    // = 5.
    QCOMPARE(batch.seen.filter(QRegularExpression(QStringLiteral("=完了$"))).size(),
             remaining.size() + 1);
    QCOMPARE(batch.ends, 1);
}

void TestParallelBatch::selfExtractorPerEntry() {
    QFETCH(int, jobs);
    const QString stub = m_folder.filePath(QStringLiteral("stub"));
    TestSupport::writePlan(stub, {"STUB"});
    Batch batch;
    batch.tools = TestSupport::fakeTools();
    batch.tools.selfExtractorStub = stub;
    batch.settings.lossless.selfExtractor = true;
    batch.settings.jobs = jobs;
    // Each fake compression writes its own arguments, the entry's path among them, as X.wv.
    QStringList names;
    for (int i = 0; i < 4; ++i) {
        names << QStringLiteral("p%1").arg(i);
        const QString wv = m_folder.filePath(names.last() + QStringLiteral(".wv"));
        batch.add({gated(names.last() + QStringLiteral(".wav"), {QStringLiteral("args ") + wv})});
        // Opened before the batch starts, so the tools run through and their ends may overlap
        // freely.
        open(names.last() + QStringLiteral(".wav"));
    }
    QVERIFY(batch.runToEnd());
    QCOMPARE(batch.statuses(), QStringList(4, Status::Done));
    QVERIFY(batch.errors.isEmpty());
    for (const QString &name : names) {
        QFile exe(m_folder.filePath(name + QStringLiteral(".exe")));
        QFile wv(m_folder.filePath(name + QStringLiteral(".wv")));
        QVERIFY2(exe.open(QIODevice::ReadOnly) && wv.open(QIODevice::ReadOnly), qPrintable(name));
        const QByteArray compressed = wv.readAll();
        // The compressed data names its own source, so output mixed up between two entries would
        // show here or in the comparison below.
        QVERIFY(compressed.contains((name + QStringLiteral(".wav")).toUtf8()));
        QCOMPARE(exe.readAll(), QByteArray("STUB\n") + compressed);
    }
}

void TestParallelBatch::realRoundTripsTwoAtOnce() {
    // Lengths and layouts differ, so entries end in another order than they started.
    struct Source {
        QString name;
        double seconds;
        int channels;
        int sampleRate;
    };
    const Source sources[] = {{"long.wav", 4, 2, 44100},
                              {"short.wav", 0.3, 1, 22050},
                              {"mid.wav", 1.5, 2, 48000},
                              {"mono.wav", 2, 1, 44100},
                              {"tiny.wav", 0.05, 2, 8000}};
    Batch batch;
    batch.tools = TestSupport::realTools();
    batch.settings.jobs = 2;
    QList<QByteArray> originals;
    QStringList packed;
    unsigned seed = 1;
    // A new seed for each file, and the bytes are kept in memory because the sources are deleted
    // before unpacking.
    for (const Source &source : sources) {
        const QString path = m_folder.filePath(source.name);
        TestSupport::writeWav(path, source.seconds, source.channels, source.sampleRate, seed++);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        originals << file.readAll();
        batch.add({path});
        packed << QString(path).replace(QStringLiteral(".wav"), QStringLiteral(".wv"));
    }
    QVERIFY(batch.runToEnd());
    QCOMPARE(batch.statuses(), QStringList(5, Status::Done));

    // Without this the comparison at the end could read the untouched sources instead of unpacked
    // files.
    for (const Source &source : sources)
        QVERIFY(QFile::remove(m_folder.filePath(source.name)));
    batch.jobs.clear();
    batch.settings.activeTab = UnpackTab;
    batch.add(packed);
    QVERIFY(batch.runToEnd());
    QCOMPARE(batch.statuses(), QStringList(5, Status::Done));
    for (qsizetype i = 0; i < originals.size(); ++i) {
        QFile restored(m_folder.filePath(sources[i].name));
        QVERIFY2(restored.open(QIODevice::ReadOnly), qPrintable(sources[i].name));
        QVERIFY2(restored.readAll() == originals[i], qPrintable(sources[i].name));
    }
}

void TestParallelBatch::progressAtKnownPoints() {
    Batch batch;
    batch.tools = TestSupport::fakeTools();
    batch.settings.jobs = 2;
    batch.add({gated(QStringLiteral("a.wav"), {"err 50% done\\n"}),
               m_folder.filePath(QStringLiteral("b.mp3")),
               gated(QStringLiteral("c.wav"), {"err 20% done\\n"}), gated(QStringLiteral("d.wav")),
               gated(QStringLiteral("e.wav"))});
    QCOMPARE(batch.runner.progressPercent(), 0);

    batch.start();
    // b.mp3 takes no slot, so a and c are the two running entries while d and e wait.
    QVERIFY(TestSupport::waitUntil([&] {
        return batch.statuses() == QStringList{"50%", Status::Skipped, "20%", "", ""};
    }));
    // The skipped entry and the fractions of the two running ones, over five.
    QCOMPARE(batch.runner.progressPercent(), (100 + 50 + 20) / 5);

    open(QStringLiteral("a.wav"));
    QVERIFY(startedCount(3)); // d runs, with nothing read yet
    // a and b count 100 each, c 20 and d nothing: 220 / 5 = 44.
    QCOMPARE(batch.runner.progressPercent(), (200 + 20) / 5);

    // An entry appended during the batch is one more to process.
    batch.add({gated(QStringLiteral("f.wav"))});
    // The same 220 over six entries gives 36 in whole numbers, so the percentage may fall when the
    // list grows.
    QCOMPARE(batch.runner.progressPercent(), (200 + 20) / 6);

    for (const char *name : {"c.wav", "d.wav", "e.wav", "f.wav"})
        open(QString::fromLatin1(name));
    QVERIFY(TestSupport::waitUntil([&] { return !batch.running; }));
    QCOMPARE(batch.runner.progressPercent(), 100);
}

void TestParallelBatch::progressAfterABreak_data() {
    QTest::addColumn<int>("doneBefore");
    QTest::addColumn<int>("percent");
    QTest::newRow("broken off in the first entry") << 0 << 0;
    // One finished entry of three: 100 / 3 = 33 in whole numbers.
    QTest::newRow("broken off in the second entry") << 1 << 100 / 3;
}

// A broken-off entry is no progress: the bar keeps what the entries before it did, not the share
// of the list the batch had reached.
void TestParallelBatch::progressAfterABreak() {
    QFETCH(int, doneBefore);
    Batch batch;
    // The job count is left at its default, and the figures here hold only if that runs one entry
    // at a time.
    batch.tools = TestSupport::fakeTools();
    const QStringList names{QStringLiteral("a.wav"), QStringLiteral("b.wav"),
                            QStringLiteral("c.wav")};
    for (const QString &name : names)
        batch.add({gated(name, {"err 40% done\\n"})});
    batch.start();
    for (int i = 0; i < doneBefore; ++i)
        open(names[i]);
    QVERIFY(TestSupport::waitUntil([&] { return batch.statuses()[doneBefore] == "40%"; }));
    // With one entry done this is (100 + 40) / 3 = 46; after the break the 40 no longer counts and
    // 33 remains.
    QCOMPARE(batch.runner.progressPercent(), (doneBefore * 100 + 40) / 3);

    batch.runner.requestBreak();
    QVERIFY(TestSupport::waitUntil([&] { return !batch.running; }));
    QCOMPARE(batch.statuses()[doneBefore], Status::Interrupted);
    QTEST(batch.runner.progressPercent(), "percent");
}

QTEST_GUILESS_MAIN(TestParallelBatch)
#include "tst_ParallelBatch.moc"
