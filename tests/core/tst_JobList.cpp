/*
 * Exercises the job list model as a view and a batch runner use it: paths go in through append,
 * statuses and log lines are set on a row, and results are read back through entry, data and the
 * change signals. Expectations that vary by input sit in _data tables, where each row becomes a
 * separate run of the matching test. Rows are addressed by plain number or by a persistent index,
 * and the tests pin how both behave when rows are removed. The tooltip tests replay a whole log in
 * order, because the message depends on which step and which line came last.
 */
#include "JobList.h"
#include "Progress.h"

#include <QSignalSpy>
#include <QTest>

class TestJobList : public QObject {
    Q_OBJECT
private slots:
    void appendSplitsAtTheLastDelimiter();
    void addedFromIsTheGivenFolderOrTheEntrysOwn_data();
    void addedFromIsTheGivenFolderOrTheEntrysOwn();
    void removeAndClear();
    void resetTouchesOnlyStatuses();
    void referenceFollowsItsRow();
    void statusesShowTheirWords_data();
    void statusesShowTheirWords();
    void failureTooltipIsTheToolsMessage_data();
    void failureTooltipIsTheToolsMessage();
};

void TestJobList::appendSplitsAtTheLastDelimiter() {
    JobList jobs;
    jobs.append(QStringLiteral("/music/a b/song.wav"));
    // The first path repeats an entry already in the list, the second has no delimiter to split
    // at.
    jobs.append(QStringList{QStringLiteral("/music/a b/song.wav"), QStringLiteral("noFolder")});
    QCOMPARE(jobs.count(), 3); // duplicates allowed
    // The folder keeps its trailing delimiter, so "/music/a b/" and "song.wav" join back into the
    // path without adding anything.
    QCOMPARE(jobs.entry(0).folder, QStringLiteral("/music/a b/"));
    QCOMPARE(jobs.entry(0).name, QStringLiteral("song.wav"));
    QCOMPARE(jobs.entry(1).path(), QStringLiteral("/music/a b/song.wav"));
    // Without a delimiter the folder is empty and the whole text becomes the name.
    QCOMPARE(jobs.entry(2).folder, QString());
    QCOMPARE(jobs.entry(2).name, QStringLiteral("noFolder"));
    QCOMPARE(jobs.data(jobs.index(0, JobList::FolderColumn)).toString(),
             QStringLiteral("/music/a b/"));
    QCOMPARE(jobs.data(jobs.index(0, JobList::StatusColumn)).toString(), QString());
    QCOMPARE(jobs.headerData(2, Qt::Horizontal).toString(), QStringLiteral("状態"));
}

void TestJobList::addedFromIsTheGivenFolderOrTheEntrysOwn_data() {
    QTest::addColumn<QStringList>("paths");
    QTest::addColumn<QString>("addedFrom");
    QTest::addColumn<QStringList>("expected"); // each entry's addedFrom

    // Two folders at different depths, so a shared addedFrom and one taken from each entry give
    // different lists.
    const QStringList tree = {"/data/Music/A/01.flac", "/data/Music/A/02.flac",
                              "/data/Music/B/CD 2/01.flac"};
    // QStringList(3, ...) repeats the text once for each path in tree.
    QTest::newRow("a folder ending with the delimiter")
        << tree << "/data/Music/" << QStringList(3, "/data/Music/");
    QTest::newRow("a folder without it gets one")
        << tree << "/data/Music" << QStringList(3, "/data/Music/");
    QTest::newRow("a dropped file's own folder")
        << tree << QString()
        << QStringList{"/data/Music/A/", "/data/Music/A/", "/data/Music/B/CD 2/"};
    // "/" already ends with the delimiter and must not grow into "//".
    QTest::newRow("the root") << QStringList{"/a.wav"} << "/" << QStringList{"/"};
    QTest::newRow("no folder at all") << QStringList{"a.wav"} << QString() << QStringList{""};
}

void TestJobList::addedFromIsTheGivenFolderOrTheEntrysOwn() {
    QFETCH(QStringList, paths);
    QFETCH(QString, addedFrom);
    QFETCH(QStringList, expected);

    JobList jobs;
    QSignalSpy inserted(&jobs, &QAbstractItemModel::rowsInserted);
    jobs.append(paths, addedFrom);
    // The whole list arrives as one insertion, not one signal per path.
    QCOMPARE(inserted.size(), 1);
    QStringList shown;
    for (int row = 0; row < jobs.count(); ++row)
        shown << jobs.entry(row).addedFrom;
    QCOMPARE(shown, expected);
    // The entries of one drop share one copy of the text, as a tree of many files needs.
    if (!addedFrom.isEmpty()) {
        // Comparing constData compares buffer addresses, so equal text held in separate copies
        // fails here.
        for (int row = 1; row < jobs.count(); ++row)
            QVERIFY(jobs.entry(row).addedFrom.constData() == jobs.entry(0).addedFrom.constData());
    }
    // A file added by itself stands for its own folder.
    jobs.append(QStringLiteral("/other/x.wav"));
    // The folder given to the earlier append must not carry over to this one.
    QCOMPARE(jobs.entry(jobs.count() - 1).addedFrom, QStringLiteral("/other/"));
}

void TestJobList::removeAndClear() {
    JobList jobs;
    for (const char *name : {"/a", "/b", "/c", "/d", "/e", "/f"})
        jobs.append(QString::fromLatin1(name));
    // The rows are unsorted, name 4 twice and include 99, which does not exist. All of them refer
    // to the list as it was before the call, so a, b and e go. Removing one at a time in the given
    // order would take e, then a, then c, since c has moved up to row 1 by then, and leave b, d,
    // f.
    jobs.remove({4, 0, 1, 4, 99});
    QStringList left;
    for (int row = 0; row < jobs.count(); ++row)
        left << jobs.entry(row).name;
    QCOMPARE(left, QStringList({"c", "d", "f"}));
    jobs.clear();
    QCOMPARE(jobs.count(), 0);
    QCOMPARE(jobs.rowCount(), 0);
}

void TestJobList::resetTouchesOnlyStatuses() {
    JobList jobs;
    jobs.append(QStringList{QStringLiteral("/m/a.wav"), QStringLiteral("/m/b.wav"),
                            QStringLiteral("/m/c.wav")});
    // Row 1 keeps its empty status, so the reset meets a finished, an untouched and a running
    // entry.
    jobs.setStatus(0, JobStatus::Done);
    jobs.setStatus(2, JobStatus::percentage(u"45"));
    // Created after the two setStatus calls, so that it records only what the reset announces.
    QSignalSpy changed(&jobs, &JobList::dataChanged);
    jobs.resetStatuses();
    for (int row = 0; row < 3; ++row)
        QCOMPARE(jobs.entry(row).status, JobStatus());
    QCOMPARE(jobs.entry(1).name, QStringLiteral("b.wav"));
    // Only the status column is announced as changed.
    QVERIFY(!changed.isEmpty());
    // The first two arguments of dataChanged are the top left and bottom right cells. Both lying
    // in the status column proves the range is one column wide; how many signals cover the rows is
    // left open.
    for (const QList<QVariant> &signal : changed) {
        QCOMPARE(signal[0].toModelIndex().column(), int(JobList::StatusColumn));
        QCOMPARE(signal[1].toModelIndex().column(), int(JobList::StatusColumn));
    }
}

void TestJobList::referenceFollowsItsRow() {
    JobList jobs;
    jobs.append(QStringList{QStringLiteral("/a"), QStringLiteral("/b"), QStringLiteral("/c")});
    // A persistent index is adjusted by the model as rows move, where a stored row number would
    // soon point at another entry.
    const QPersistentModelIndex c = jobs.reference(2);
    // Removing "/a" shifts "/c" from row 2 to row 1; the append behind it moves nothing.
    jobs.remove({0});
    jobs.append(QStringLiteral("/d"));
    QVERIFY(c.isValid());
    QCOMPARE(c.row(), 1);
    jobs.setStatus(c, JobStatus::Error);
    QCOMPARE(jobs.entry(1).status, JobStatus(JobStatus::Error));

    jobs.remove({1});
    QVERIFY(!c.isValid());
    jobs.setStatus(c, JobStatus::Done); // a vanished row takes no status
    // "/b" and "/d" remain, and "/d" now sits at row 1, where "/c" was. Neither may have picked up
    // the Done meant for the removed entry.
    for (int row = 0; row < jobs.count(); ++row)
        QCOMPARE(jobs.entry(row).status, JobStatus());
}

void TestJobList::statusesShowTheirWords_data() {
    QTest::addColumn<JobStatus>("status");
    QTest::addColumn<QString>("shown");
    QTest::newRow("none") << JobStatus() << "";
    QTest::newRow("one digit") << JobStatus::percentage(u"7") << "7%";
    QTest::newRow("created") << JobStatus::percentage(u"100") << "100%";
    // The digits are kept as text; going through a number would show "7%".
    QTest::newRow("leading zeros as printed") << JobStatus::percentage(u"007") << "007%";
    QTest::newRow("done") << JobStatus(JobStatus::Done) << "完了";
    QTest::newRow("error") << JobStatus(JobStatus::Error) << "エラー";
    QTest::newRow("skipped") << JobStatus(JobStatus::Skipped) << "中止";
    QTest::newRow("interrupted") << JobStatus(JobStatus::Interrupted) << "中断";
}

void TestJobList::statusesShowTheirWords() {
    QFETCH(JobStatus, status);
    QFETCH(QString, shown);
    JobList jobs;
    jobs.append(QStringLiteral("/m/a.wav"));
    jobs.setStatus(0, status);
    QCOMPARE(jobs.data(jobs.index(0, JobList::StatusColumn)).toString(), shown);
}

void TestJobList::failureTooltipIsTheToolsMessage_data() {
    // What is logged, in order: "$ ..." and "終了..." are our notes, the rest the tool's lines.
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<QString>("message");
    // Only what follows the last progress line counts, so the banner is dropped, and the trailing
    // spaces are trimmed.
    QTest::newRow("message after progress")
        << QStringList{"$ wavpack -y x.wav",
                       " WAVPACK  Hybrid Lossless Audio Compressor",
                       "creating x.wv,  45% done...",
                       "x.wav is not a recognized file type!   ",
                       "",
                       "終了コード 1"}
        << "x.wav is not a recognized file type!";
    // Nothing follows the progress line, so the note on how the tool ended stands in, not the
    // banner before it.
    QTest::newRow("progress last: how it ended")
        << QStringList{"$ wavpack -y x.wav", " WAVPACK  Hybrid Lossless Audio Compressor",
                       "creating x.wv,  45% done...", "終了コード 1"}
        << "終了コード 1";
    // Each "$" note begins a new step. The warning belongs to the first step, and the second one
    // said nothing, so its own end note is shown.
    QTest::newRow("silent copy after a tool that spoke")
        << QStringList{"$ wavpack -y x.wav", "a warning",           "created x.wv",
                       "終了コード 0",       "$ /bin/sh -c script", "終了コード 1"}
        << "終了コード 1";
    QTest::newRow("copy that spoke") << QStringList{"$ wavpack -y x.wav",
                                                    "created x.wv",
                                                    "終了コード 0",
                                                    "$ /bin/sh -c script",
                                                    "cat: x.wv: No such file or directory",
                                                    "終了コード 1"}
                                     << "cat: x.wv: No such file or directory";
    QTest::newRow("nothing ran") << QStringList{"終了: 出力フォルダを作成できません"}
                                 << "終了: 出力フォルダを作成できません";
    // Our reason for the end outranks whatever the tool printed, and stays after its end line.
    QTest::newRow("stopped after the tool spoke")
        << QStringList{"$ wavpack -y x.wav", "creating x.wv,  45% done...", "a warning",
                       "reason: 中断しました", "終了コード 1"}
        << "中断しました";
    QTest::newRow("stopped during progress")
        << QStringList{"$ wavpack -y x.wav", "creating x.wv,  45% done...", "reason: 中断しました",
                       "終了: シグナル 2 (SIGINT)"}
        << "中断しました";
    // A reason holds only for its own step; the next "$" note discards it.
    QTest::newRow("the next step after a reason")
        << QStringList{"$ wavpack -y x.wav", "reason: 中断しました", "終了コード 0",
                       "$ /bin/sh -c script", "終了コード 1"}
        << "終了コード 1";
    // What we see of the folder stands in only where the tool said nothing.
    QTest::newRow("detail beside the tool's message")
        << QStringList{"$ wavpack -y x.wav", "can't create file /ro/x.wv!",
                       "detail: 出力先のフォルダ /ro は書き込みできません", "終了コード 1"}
        << "can't create file /ro/x.wv!";
    QTest::newRow("detail where the tool said nothing")
        << QStringList{"$ wavpack -y x.wav", "creating x.wv,  45% done...",
                       "detail: 出力先のフォルダ /ro は書き込みできません", "終了コード 1"}
        << "出力先のフォルダ /ro は書き込みできません";
}

void TestJobList::failureTooltipIsTheToolsMessage() {
    QFETCH(QStringList, log);
    QFETCH(QString, message);
    JobList jobs;
    // The log goes to row 1, so row 0 can show that no line reaches a neighbour.
    jobs.append(QStringList{QStringLiteral("/m/a.wav"), QStringLiteral("/m/x.wav")});
    const QPersistentModelIndex entry = jobs.reference(1);
    QSignalSpy logChanged(&jobs, &JobList::logChanged);
    // The start of each line picks the call that logs it. Both "reason: " and "detail: " are eight
    // characters long, which mid(8) cuts off before the text is passed on with its note kind.
    for (const QString &line : log) {
        if (line.startsWith(QLatin1Char('$')) || line.startsWith(QStringLiteral("終了")))
            jobs.appendLog(entry, line);
        else if (line.startsWith(QStringLiteral("reason: ")))
            jobs.appendLog(entry, line.mid(8), JobLog::Note::Reason);
        else if (line.startsWith(QStringLiteral("detail: ")))
            jobs.appendLog(entry, line.mid(8), JobLog::Note::Detail);
        else // judged as the runner judges a finished line
            jobs.appendToolOutput(entry, line, !GetProgress(line).isEmpty());
    }
    // Each logged line announces itself once, the empty one included, and the signal's first
    // argument is the row.
    QCOMPARE(logChanged.size(), log.size());
    QCOMPARE(logChanged.last().first().toInt(), 1);
    QVERIFY(jobs.logText(0).isEmpty());

    const QModelIndex cell = jobs.index(1, JobList::StatusColumn);
    // The message appears for both ways of not finishing, and the log alone decides its text.
    for (JobStatus status : {JobStatus(JobStatus::Error), JobStatus(JobStatus::Interrupted)}) {
        jobs.setStatus(1, status);
        QCOMPARE(jobs.data(cell, Qt::ToolTipRole).toString(), message);
    }
    // The log is still there, yet a finished or running entry must give a null tooltip rather than
    // an old failure.
    for (JobStatus status : {JobStatus(JobStatus::Done), JobStatus::percentage(u"45")}) {
        jobs.setStatus(1, status);
        QVERIFY(jobs.data(cell, Qt::ToolTipRole).isNull());
    }

    // A new batch starts with no log.
    jobs.setStatus(1, JobStatus::Error);
    // Resetting drops the log together with the status. Setting Error again then shows that no
    // earlier message survives in the tooltip.
    jobs.resetStatuses();
    QVERIFY(jobs.logText(1).isEmpty());
    jobs.setStatus(1, JobStatus::Error);
    QVERIFY(jobs.data(cell, Qt::ToolTipRole).toString().isEmpty());
}

// A core application without a GUI is enough for a model. The .moc include below is needed because
// the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestJobList)
#include "tst_JobList.moc"
