#include "BatchRunner.h"
#include "JobList.h"

#include <QTemporaryDir>
#include <QTest>

#include "TestSupport.h"

// Whatever a tool does, its entry gets the status its exit code says and the next entry runs.
class TestMisbehavingTools : public QObject {
    Q_OBJECT
private slots:
    void batchGoesOn_data();
    void batchGoesOn();
};

void TestMisbehavingTools::batchGoesOn_data() {
    QTest::addColumn<QStringList>("plan");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("lastProgress");
    QTest::addColumn<QString>("logEnd");

    QTest::newRow("dies by a signal mid-run")
        << QStringList{"err creating,  12% done...", "sleep 50", "signal 9"} << Status::Error
        << "12%"
        << "シグナル 9 (SIGKILL) で終了";
    QTest::newRow("100 MB without a line feed")
        << QStringList{"err creating,  7% done...", "flood 100000000", "exit 0"} << Status::Done
        << "7%"
        << "終了コード 0";
    QTest::newRow("invalid bytes and control characters")
        << QStringList{"err \\xff\\xfe\\xc3\\x28\\x1b[2J\\x07\\x00\\x7f\\xe2\\x82 42% done\\n",
                       "exit 2"}
        << Status::Error << "42%"
        << "終了コード 2";
    QTest::newRow("closes its output and keeps running")
        << QStringList{"err  3% done", "close-output", "sleep 300", "exit 0"} << Status::Done
        << "3%"
        << "終了コード 0";
    QTest::newRow("leaves a child holding the pipe")
        << QStringList{"orphan 20000", "err  9% done\\n", "exit 0"} << Status::Done << "9%"
        << "終了コード 0";
    QTest::newRow("50,000 lines") << QStringList{"err creating,  8% done...\\n", "lines 50000",
                                                 "exit 1"}
                                  << Status::Error << "8%"
                                  << "終了コード 1";
    QTest::newRow("exits before printing") << QStringList{"exit 4"} << Status::Error << ""
                                           << "終了コード 4";
}

void TestMisbehavingTools::batchGoesOn() {
    QFETCH(QStringList, plan);
    QFETCH(QString, status);
    QFETCH(QString, lastProgress);
    QFETCH(QString, logEnd);

    QTemporaryDir dir;
    const QString odd = dir.filePath(QStringLiteral("odd.wav"));
    const QString next = dir.filePath(QStringLiteral("next.wav"));
    TestSupport::writePlan(odd + QStringLiteral(".plan"), plan);
    TestSupport::writePlan(next + QStringLiteral(".plan"), {"exit 0"});

    JobList jobs;
    BatchRunner runner(&jobs, TestSupport::fakeTools(), [] { return BatchOptions(); });
    bool running = false;
    connect(&runner, &BatchRunner::batchStarted, this, [&] { running = true; });
    connect(&runner, &BatchRunner::batchEnded, this, [&] { running = false; });
    QString progress;
    connect(&jobs, &JobList::dataChanged, this, [&](const QModelIndex &cell) {
        if (cell.row() == 0 && jobs.entry(0).status.text().endsWith(QLatin1Char('%')))
            progress = jobs.entry(0).status.text();
    });

    TestSupport::writeFile(odd, {});
    TestSupport::writeFile(next, {});
    jobs.append(QStringList{odd, next});
    const qint64 before = TestSupport::residentKiB();
    runner.start();
    // Well before the grandchild of "leaves a child holding the pipe" lets go of it.
    QVERIFY(TestSupport::waitUntil([&] { return !running; }, 15000));
    QCOMPARE(jobs.entry(0).status.text(), status);
    QCOMPARE(jobs.entry(1).status.text(), Status::Done);
    QCOMPARE(progress, lastProgress);
    // The log says how the tool ended, and holds no more than its head and its tail.
    const QString log = jobs.logText(0);
    QVERIFY2(log.endsWith(QLatin1Char('\n') + logEnd + QLatin1Char('\n')),
             qPrintable(log.right(200)));
    QVERIFY(log.toUtf8().size() < JobLog::HeadSize + JobLog::TailSize + 100);
    // A line that never ends is capped, not kept whole. AddressSanitizer keeps freed memory
    // resident for a while, so only a plain build can tell.
#ifndef __SANITIZE_ADDRESS__
    QVERIFY2(TestSupport::residentKiB() - before < 64 * 1024,
             qPrintable(QString::number(TestSupport::residentKiB() - before)));
#else
    Q_UNUSED(before);
#endif
}

QTEST_GUILESS_MAIN(TestMisbehavingTools)
#include "tst_MisbehavingTools.moc"
