// What becomes of an entry, step by step, as the runner's users see it: each entry's status and
// its log, line by line, for every way an entry's life can go: the tool's end, a break before,
// while or after it, audio through a pipe or not, tags carried or not, a self-extractor after it,
// ReplayGain after compressing.

#include "BatchFixture.h"
#include "CommandLines.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

#include <taglib/infotag.h>
#include <taglib/tpropertymap.h>
#include <taglib/wavfile.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A log with the test's folder as DIR and each command as the file names of its programs, so
// that a row reads the same on every machine.
QStringList normalized(QString log, const QString &folder, const QString &copyCommand) {
    // The self-extractor's command holds a script of many lines.
    log.replace(copyCommand, QStringLiteral("sh"));
    QStringList lines;
    for (QString line : log.split(u'\n', Qt::SkipEmptyParts)) {
        if (line.startsWith(QLatin1String("$ "))) {
            QStringList programs;
            for (const QString &part : line.sliced(2).split(QStringLiteral(" | ")))
                programs << QFileInfo(part.section(u' ', 0, 0)).fileName();
            line = QStringLiteral("$ ") + programs.join(QStringLiteral(" | "));
        }
        lines << line.replace(folder, QStringLiteral("DIR"));
    }
    return lines;
}

// A WAV whose LIST INFO chunk names a title, which wavpack's output is to carry.
bool writeTaggedWav(const QString &path) {
    TestSupport::writeWav(path, 0.2);
    TagLib::RIFF::WAV::File file(QFile::encodeName(path).constData());
    TagLib::PropertyMap properties;
    properties.insert("TITLE", TagLib::StringList("Song"));
    file.InfoTag()->setProperties(properties);
    return file.save();
}

} // namespace

class TestEntryOutcomes : public QObject {
    Q_OBJECT
private slots:
    void init() { QVERIFY(m_folder.renew()); }
    void outcomes_data();
    void outcomes();
    void selfExtractorThatCannotStart();

private:
    TestSupport::InputFolder m_folder;
};

void TestEntryOutcomes::outcomes_data() {
    // The entry is "x" (x.wav, or x.flac for a pipe), followed by "next.wav", whose tool writes
    // next.wv and ends well; DIR is the folder of both. A plan line "WAVPACK" becomes the real
    // wavpack. The self-extractor's stub is the fake tool.
    // x.wav, x.flac, or tagged.wav (with a title), whose output may be a folder already
    QTest::addColumn<QString>("input");
    QTest::addColumn<QStringList>("toolPlan");   // the fake tool's, for x's tool
    QTest::addColumn<QStringList>("feederPlan"); // for x.flac: the fake flac's
    QTest::addColumn<bool>("selfExtractor");
    QTest::addColumn<bool>("fifoStub");        // a stub that holds the copy until the break
    QTest::addColumn<QStringList>("gainPlan"); // ReplayGain after compressing: the fake wvgain's
    QTest::addColumn<QString>("breakOnLog");   // break once x's log holds this; empty: never
    QTest::addColumn<QStringList>("statuses"); // x's and next.wav's
    QTest::addColumn<QStringList>("log");      // x's, normalized

    const QStringList none;
    const QString fake = QFileInfo(TestSupport::fakeToolPath()).fileName();
    const QString run = QStringLiteral("$ ") + fake;
    const QString piped = run + QStringLiteral(" | ") + fake;
    const QString copy = QStringLiteral("$ sh");
    const QString ended0 = QStringLiteral("終了コード 0");
    const QString ended1 = QStringLiteral("終了コード 1");
    const QString pipedEnded = QStringLiteral("%1: %3、%1: %2").arg(fake);
    const QString broken = QStringLiteral("中断しました");
    const QString notProven =
        QStringLiteral("照合できる MD5 署名がないため、音声を照合していません");
    const QStringList writesWv{"append DIR/x.wv audio", "exit 0"};
    const QStringList slowThenKilled{"err 5% done\\n", "sleep 30000", "exit 0"};
    // Ends well once the break has been sent: it ignores it.
    const QStringList finishesDespiteBreak{"ignore-int", "err 5% done\\n", "wait DIR/broken",
                                           "append DIR/x.wv audio", "exit 0"};
    const QStringList gainWritten{"err ReplayGain values appended\\n", "exit 0"};
    const QString gainLine = QStringLiteral("ReplayGain values appended");
    const QString done = Status::Done, error = Status::Error, broke = Status::Interrupted;
    const QString sigint = QStringLiteral("シグナル 2 (SIGINT) で終了");
    const QString noFlacTags =
        QStringLiteral("引き継げませんでした: FLAC のメタデータを読めません");

    QTest::newRow("tool ends well")
        << "x.wav" << writesWv << none << false << false << none << QString()
        << QStringList{done, done} << QStringList{run, ended0};
    QTest::newRow("tool fails") << "x.wav" << QStringList{"err x.wav is not audio\\n", "exit 1"}
                                << none << false << false << none << QString()
                                << QStringList{error, done}
                                << QStringList{run, "x.wav is not audio", ended1};
    QTest::newRow("break while the tool runs")
        << "x.wav" << slowThenKilled << none << false << false << none << "5% done"
        << QStringList{broke, QString()} << QStringList{run, "5% done", broken, sigint};
    // The break is said where the entry is booked, after the tool's own end.
    QTest::newRow("tool ends well after the break")
        << "x.wav" << finishesDespiteBreak << none << false << false << none << "5% done"
        << QStringList{broke, QString()} << QStringList{run, "5% done", ended0, broken};
    QTest::newRow("self-extractor after the tool")
        << "x.wav" << writesWv << none << true << false << none << QString()
        << QStringList{done, done} << QStringList{run, ended0, copy, ended0};
    QTest::newRow("self-extractor of a missing output")
        << "x.wav" << QStringList{"exit 0"} << none << true << false << none << QString()
        << QStringList{broke, done}
        << QStringList{run, ended0, copy, "cat: DIR/x.wv: No such file or directory", ended1};
    QTest::newRow("self-extractor after the break")
        << "x.wav" << finishesDespiteBreak << none << true << false << none << "5% done"
        << QStringList{done, QString()} << QStringList{run, "5% done", ended0, copy, ended0};
    QTest::newRow("break during the self-extractor")
        << "x.wav" << writesWv << none << true << true << none << "$ /bin/sh -c"
        << QStringList{broke, QString()}
        << QStringList{run, ended0, copy, broken, QStringLiteral("終了コード 130")};
    QTest::newRow("piped, both end well")
        << "x.flac" << writesWv << QStringList{"exit 0"} << false << false << none << QString()
        << QStringList{done, done}
        << QStringList{piped, pipedEnded.arg(ended0, ended0), noFlacTags, notProven};
    QTest::newRow("piped, the feeder fails")
        << "x.flac" << writesWv << QStringList{"err x.flac: ERROR bad header\\n", "exit 1"} << false
        << false << none << QString() << QStringList{error, done}
        << QStringList{piped, "x.flac: ERROR bad header", pipedEnded.arg(ended0, ended1),
                       "x.flac: ERROR bad header", "書きかけのファイルを削除しました: DIR/x.wv"};
    QTest::newRow("piped, the tool fails")
        << "x.flac" << QStringList{"append DIR/x.wv part", "err can't write\\n", "exit 1"}
        << QStringList{"exit 0"} << false << false << none << QString() << QStringList{error, done}
        << QStringList{piped, "can't write", pipedEnded.arg(ended1, ended0),
                       "書きかけのファイルを削除しました: DIR/x.wv"};
    QTest::newRow("piped, break") << "x.flac" << slowThenKilled << QStringList{"sleep 30000"}
                                  << false << false << none << "5% done"
                                  << QStringList{broke, QString()}
                                  << QStringList{piped, "5% done", broken,
                                                 pipedEnded.arg(sigint, sigint)};
    QTest::newRow("piped, then a self-extractor")
        << "x.flac" << writesWv << QStringList{"exit 0"} << true << false << none << QString()
        << QStringList{done, done}
        << QStringList{piped,
                       pipedEnded.arg(ended0, ended0),
                       noFlacTags,
                       notProven,
                       "自己展開実行ファイルが復元するのは、FLAC をデコードした WAV です",
                       copy,
                       ended0};
    QTest::newRow("tags carried") << "tagged.wav" << QStringList{"WAVPACK"} << none << false
                                  << false << none << QString() << QStringList{done, done}
                                  << QStringList{run, ended0,
                                                 "タグ 1 項目、画像 0 枚を引き継ぎました",
                                                 "タグ Title: 値 1 個"};
    QTest::newRow("tags that cannot be written")
        << "tagged.wav" << QStringList{"exit 0"} << none << false << false << none << QString()
        << QStringList{error, done}
        << QStringList{run, ended0, "タグを書けません: DIR/tagged.tagging.wv"};
    QTest::newRow("a folder at the tagged output's temporary name")
        << "tagged.wav into a folder" << QStringList{"WAVPACK"} << none << false << false << none
        << QString() << QStringList{error, done}
        << QStringList{"一時ファイルの名前がふさがっています: DIR/tagged.tagging.wv"};
    QTest::newRow("ReplayGain after compressing")
        << "x.wav" << writesWv << none << false << false << gainWritten << QString()
        << QStringList{done, done} << QStringList{run, ended0, run, gainLine, ended0};
    QTest::newRow("ReplayGain after a failure")
        << "x.wav" << QStringList{"exit 1"} << none << false << false << gainWritten << QString()
        << QStringList{error, done} << QStringList{run, ended1};
    QTest::newRow("ReplayGain after a self-extractor")
        << "x.wav" << writesWv << none << true << false << gainWritten << QString()
        << QStringList{done, done} << QStringList{run, ended0, copy, ended0, run, gainLine, ended0};
    QTest::newRow("ReplayGain after the break")
        << "x.wav" << finishesDespiteBreak << none << false << false << gainWritten << "5% done"
        << QStringList{broke, QString()} << QStringList{run, "5% done", ended0, broken};
}

void TestEntryOutcomes::outcomes() {
    QFETCH(QString, input);
    QFETCH(QStringList, toolPlan);
    QFETCH(QStringList, feederPlan);
    QFETCH(bool, selfExtractor);
    QFETCH(bool, fifoStub);
    QFETCH(QStringList, gainPlan);
    QFETCH(QString, breakOnLog);
    QFETCH(QStringList, statuses);
    QFETCH(QStringList, log);

    const QString dir = m_folder.path();
    const auto inFolder = [&](QStringList plan) {
        plan.replaceInStrings(QStringLiteral("DIR"), dir);
        plan.replaceInStrings(QStringLiteral("WAVPACK"),
                              QStringLiteral("exec ") + TestSupport::realTools().compressor);
        return plan;
    };
    Batch batch;
    batch.tools = TestSupport::fakeTools();
    batch.settings.lossless.selfExtractor = selfExtractor;
    batch.settings.losslessReplayGain = !gainPlan.isEmpty();
    if (fifoStub) {
        batch.tools.selfExtractorStub = m_folder.filePath(QStringLiteral("stub.fifo"));
        QCOMPARE(::mkfifo(QFile::encodeName(batch.tools.selfExtractorStub).constData(), 0600), 0);
    }

    QString entry;
    if (input.startsWith(QLatin1String("tagged.wav"))) {
        entry = m_folder.filePath(QStringLiteral("tagged.wav"));
        QVERIFY(writeTaggedWav(entry));
        // A folder where the tool is to write the output it tags.
        if (input.endsWith(QLatin1String("into a folder")))
            QVERIFY(QDir(dir).mkdir(QStringLiteral("tagged.tagging.wv")));
        TestSupport::writePlan(m_folder.filePath(QStringLiteral("tagged.tagging.wv.plan")),
                               inFolder(toolPlan));
        // Without wavpack's banner, which names its version.
        batch.settings.lossless.useExtraOptions = true;
        batch.settings.lossless.extraOptions = QStringLiteral("-q");
    } else if (input == QLatin1String("x.flac")) {
        entry = m_folder.fakeInput(input, inFolder(feederPlan));
        TestSupport::writePlan(m_folder.filePath(QStringLiteral("x.wv.plan")), inFolder(toolPlan));
    } else {
        entry = m_folder.fakeInput(input, inFolder(toolPlan));
    }
    const QString next =
        m_folder.fakeInput(QStringLiteral("next.wav"), inFolder({"append DIR/next.wv audio"}));
    if (!gainPlan.isEmpty()) {
        // One call a file: albums are another test's matter.
        batch.settings.gain.albumGain = false;
        for (const char *file : {"x.wv.plan", "next.wv.plan"})
            TestSupport::writePlan(m_folder.filePath(QLatin1String(file)), inFolder(gainPlan));
    }
    batch.add({entry, next});

    batch.start();
    if (!breakOnLog.isEmpty()) {
        QVERIFY(TestSupport::waitUntil([&] { return batch.jobs.logText(0).contains(breakOnLog); }));
        // The copy's shell has set its trap once its cat holds the stub open: the break then
        // always finds it there, however fast the shell came.
        int stubWriter = -1;
        if (fifoStub)
            QVERIFY(TestSupport::waitUntil([&] {
                stubWriter = ::open(QFile::encodeName(batch.tools.selfExtractorStub).constData(),
                                    O_WRONLY | O_NONBLOCK);
                return stubWriter >= 0;
            }));
        batch.runner.requestBreak();
        if (stubWriter >= 0)
            ::close(stubWriter);
        TestSupport::writeFile(m_folder.filePath(QStringLiteral("broken")), {});
    }
    QVERIFY(TestSupport::waitUntil([&] { return !batch.running; }, 60000));

    const std::optional<Command> copyCommand =
        SelfExtractorCmd(batch.tools, m_folder.filePath(QStringLiteral("x.wv")), true);
    QVERIFY(copyCommand);
    const QStringList actual = normalized(batch.jobs.logText(0), dir, copyCommand->displayText());
    QCOMPARE(actual, log);
    QCOMPARE(batch.statuses(), statuses);
    QVERIFY2(batch.errors.isEmpty(), qPrintable(batch.errors.join(u'\n')));
    QVERIFY(batch.failures.isEmpty());
    QCOMPARE(batch.ends, 1);
}

void TestEntryOutcomes::selfExtractorThatCannotStart() {
    Batch batch;
    batch.tools = TestSupport::fakeTools();
    batch.settings.lossless.selfExtractor = true;
    const QString dir = m_folder.path();
    batch.add({m_folder.fakeInput(QStringLiteral("x.wav"),
                                  {QStringLiteral("append %1/x.wv audio").arg(dir), "exit 0"}),
               m_folder.fakeInput(QStringLiteral("next.wav"), {"exit 0"})});
    // Once the tool has ended, this process has no file descriptor to spare, as when the system
    // runs out of them: the copy cannot start.
    rlimit saved{};
    QCOMPARE(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    bool limited = false;
    QObject::connect(&batch.jobs, &JobList::logChanged, [&](int row) {
        if (row != 0 || limited ||
            !batch.jobs.logText(0).endsWith(QStringLiteral("終了コード 0\n")))
            return;
        limited = true;
        const int lowestFree = ::dup(0);
        ::close(lowestFree);
        rlimit tight = saved;
        tight.rlim_cur = rlim_t(lowestFree);
        ::setrlimit(RLIMIT_NOFILE, &tight);
    });
    batch.start();
    const bool reported = TestSupport::waitUntil([&] { return !batch.errors.isEmpty(); });
    QCOMPARE(::setrlimit(RLIMIT_NOFILE, &saved), 0);
    QVERIFY(reported);

    // The entry is not what was asked for, says why and leaves nothing; the batch halts until
    // Break.
    QCOMPARE(batch.statuses(), (QStringList{Status::Error, QString()}));
    const QStringList log = normalized(
        batch.jobs.logText(0), dir,
        SelfExtractorCmd(batch.tools, dir + QStringLiteral("/x.wv"), true)->displayText());
    QCOMPARE(log.mid(0, 3),
             (QStringList{QStringLiteral("$ ") + QFileInfo(TestSupport::fakeToolPath()).fileName(),
                          QStringLiteral("終了コード 0"), QStringLiteral("$ sh")}));
    const QString output = m_folder.filePath(QStringLiteral("x.wv"));
    QCOMPARE(log.mid(3),
             (QStringList{QStringLiteral("起動できません: ") + batch.errors.first(),
                          QStringLiteral("エラーのため、書いたファイルを削除しました: DIR/x.wv")}));
    QCOMPARE(batch.tooltip(0), log.at(3));
    QVERIFY(!QFileInfo::exists(output));
    QVERIFY(!QFileInfo::exists(m_folder.filePath(QStringLiteral("x.exe"))));
    QVERIFY(batch.running);
    batch.runner.requestBreak();
    QCOMPARE(batch.releases, 1);
    QVERIFY(!batch.running);
}

QTEST_GUILESS_MAIN(TestEntryOutcomes)
#include "tst_EntryOutcomes.moc"
