#include "JobList.h"

#include <QSignalSpy>
#include <QTest>

class TestJobList : public QObject {
    Q_OBJECT
private slots:
    void appendSplitsAtTheLastDelimiter();
    void removeAndClear();
    void resetTouchesOnlyStatuses();
    void referenceFollowsItsRow();
    void statusesShowTheirWords_data();
    void statusesShowTheirWords();
};

void TestJobList::appendSplitsAtTheLastDelimiter() {
    JobList jobs;
    jobs.append(QStringLiteral("/music/a b/song.wav"));
    jobs.append(QStringList{QStringLiteral("/music/a b/song.wav"), QStringLiteral("noFolder")});
    QCOMPARE(jobs.count(), 3); // duplicates allowed
    QCOMPARE(jobs.entry(0).folder, QStringLiteral("/music/a b/"));
    QCOMPARE(jobs.entry(0).name, QStringLiteral("song.wav"));
    QCOMPARE(jobs.entry(1).path(), QStringLiteral("/music/a b/song.wav"));
    QCOMPARE(jobs.entry(2).folder, QString());
    QCOMPARE(jobs.entry(2).name, QStringLiteral("noFolder"));
    QCOMPARE(jobs.data(jobs.index(0, JobList::FolderColumn)).toString(),
             QStringLiteral("/music/a b/"));
    QCOMPARE(jobs.data(jobs.index(0, JobList::StatusColumn)).toString(), QString());
    QCOMPARE(jobs.headerData(2, Qt::Horizontal).toString(), QStringLiteral("状態"));
}

void TestJobList::removeAndClear() {
    JobList jobs;
    for (const char *name : {"/a", "/b", "/c", "/d", "/e", "/f"})
        jobs.append(QString::fromLatin1(name));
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
    jobs.setStatus(0, JobStatus::Done);
    jobs.setStatus(2, JobStatus::percentage(u"45"));
    QSignalSpy changed(&jobs, &JobList::dataChanged);
    jobs.resetStatuses();
    for (int row = 0; row < 3; ++row)
        QCOMPARE(jobs.entry(row).status, JobStatus());
    QCOMPARE(jobs.entry(1).name, QStringLiteral("b.wav"));
    // Only the status column is announced as changed.
    QVERIFY(!changed.isEmpty());
    for (const QList<QVariant> &signal : changed) {
        QCOMPARE(signal[0].toModelIndex().column(), int(JobList::StatusColumn));
        QCOMPARE(signal[1].toModelIndex().column(), int(JobList::StatusColumn));
    }
}

void TestJobList::referenceFollowsItsRow() {
    JobList jobs;
    jobs.append(QStringList{QStringLiteral("/a"), QStringLiteral("/b"), QStringLiteral("/c")});
    const QPersistentModelIndex c = jobs.reference(2);
    jobs.remove({0});
    jobs.append(QStringLiteral("/d"));
    QVERIFY(c.isValid());
    QCOMPARE(c.row(), 1);
    jobs.setStatus(c, JobStatus::Error);
    QCOMPARE(jobs.entry(1).status, JobStatus(JobStatus::Error));

    jobs.remove({1});
    QVERIFY(!c.isValid());
    jobs.setStatus(c, JobStatus::Done); // a vanished row takes no status
    for (int row = 0; row < jobs.count(); ++row)
        QCOMPARE(jobs.entry(row).status, JobStatus());
}

void TestJobList::statusesShowTheirWords_data() {
    QTest::addColumn<JobStatus>("status");
    QTest::addColumn<QString>("shown");
    QTest::newRow("none") << JobStatus() << "";
    QTest::newRow("one digit") << JobStatus::percentage(u"7") << "7%";
    QTest::newRow("created") << JobStatus::percentage(u"100") << "100%";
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

QTEST_GUILESS_MAIN(TestJobList)
#include "tst_JobList.moc"
