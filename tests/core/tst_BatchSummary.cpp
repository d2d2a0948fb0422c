// The line that says what came of a batch, from its statuses and its time.
#include "BatchSummary.h"

#include <QTest>

Q_DECLARE_METATYPE(QList<JobStatus>)

namespace {

QList<JobStatus> repeated(int count, JobStatus status) {
    return QList<JobStatus>(count, status);
}

} // namespace

class TestBatchSummary : public QObject {
    Q_OBJECT

private slots:
    void summary_data();
    void summary();
};

void TestBatchSummary::summary_data() {
    QTest::addColumn<QList<JobStatus>>("statuses");
    QTest::addColumn<qint64>("elapsedMs");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("outcomes"); // of the parts, JobStatus::None for the time

    // In the list's order of words, whatever the order of the rows.
    QTest::newRow("every outcome")
        << (repeated(1, JobStatus::Interrupted) + repeated(1, JobStatus::Skipped) +
            repeated(1, JobStatus::Error) + repeated(8, JobStatus::Done))
        << qint64(12345) << "完了 8 · エラー 1 · 中止 1 · 中断 1 · 12.3 秒"
        << QList<int>{JobStatus::Done, JobStatus::Error, JobStatus::Skipped, JobStatus::Interrupted,
                      JobStatus::None};
    QTest::newRow("only those that occurred")
        << (repeated(2, JobStatus::Error) + repeated(1, JobStatus::Skipped)) << qint64(800)
        << "エラー 2 · 中止 1 · 0.8 秒"
        << QList<int>{JobStatus::Error, JobStatus::Skipped, JobStatus::None};
    // A break leaves the entries after it without an outcome.
    QTest::newRow("entries never reached")
        << (repeated(1, JobStatus::Interrupted) + repeated(3, JobStatus::None)) << qint64(4000)
        << "中断 1 · 4.0 秒" << QList<int>{JobStatus::Interrupted, JobStatus::None};
    QTest::newRow("nothing in the list")
        << QList<JobStatus>{} << qint64(0) << "0.0 秒" << QList<int>{JobStatus::None};
    QTest::newRow("tenths rounded")
        << repeated(1, JobStatus::Done) << qint64(12349) << "完了 1 · 12.3 秒"
        << QList<int>{JobStatus::Done, JobStatus::None};
    QTest::newRow("just under a minute")
        << repeated(1, JobStatus::Done) << qint64(59949) << "完了 1 · 59.9 秒"
        << QList<int>{JobStatus::Done, JobStatus::None};
    // Rounded up to a minute, it reads as one.
    QTest::newRow("a minute, rounded")
        << repeated(1, JobStatus::Done) << qint64(59950) << "完了 1 · 1 分 0 秒"
        << QList<int>{JobStatus::Done, JobStatus::None};
    QTest::newRow("minutes") << repeated(1000, JobStatus::Done) << qint64(3725400)
                             << "完了 1000 · 62 分 5 秒"
                             << QList<int>{JobStatus::Done, JobStatus::None};
}

void TestBatchSummary::summary() {
    QFETCH(QList<JobStatus>, statuses);
    QFETCH(qint64, elapsedMs);
    QFETCH(QString, text);
    QFETCH(QList<int>, outcomes);

    const QList<SummaryPart> parts = batchSummary(statuses, elapsedMs);
    QCOMPARE(summaryText(parts), text);
    QList<int> kinds;
    for (const SummaryPart &part : parts)
        kinds << part.outcome;
    QCOMPARE(kinds, outcomes);
}

QTEST_GUILESS_MAIN(TestBatchSummary)
#include "tst_BatchSummary.moc"
