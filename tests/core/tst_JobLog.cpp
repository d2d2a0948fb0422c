// An entry's log: what ran and what its tools said, its head and tail kept when a tool prints
// without end.
#include "JobLog.h"
#include "ConsoleMessage.h"

#include <QRegularExpression>
#include <QTest>

class TestJobLog : public QObject {
    Q_OBJECT
private slots:
    void logKeepsHeadAndTail();
};

void TestJobLog::logKeepsHeadAndTail() {
    // Up to head and tail together, everything is kept.
    JobLog whole;
    QByteArray all;
    while (all.size() + 100 < JobLog::HeadSize + JobLog::TailSize) {
        const QString line = QStringLiteral("line %1 ").arg(all.size()) + QString(80, u'x');
        whole.appendOutput(line, false);
        all += line.toUtf8() + '\n';
    }
    QCOMPARE(whole.text().toUtf8(), all);

    JobLog log;
    log.appendNote(u"$ tool");
    qint64 written = QByteArray("$ tool\n").size();
    const int lines = 40000;
    for (int i = 0; i < lines; ++i) {
        const QString line = QStringLiteral("行 %1 ").arg(i) + QString(40, QChar(0x3042));
        log.appendOutput(line, false);
        written += line.toUtf8().size() + 1;
    }
    log.appendNote(u"終了コード 1");
    written += QStringLiteral("終了コード 1\n").toUtf8().size();
    QVERIFY(written > 10 * (JobLog::HeadSize + JobLog::TailSize));

    const QString text = log.text();
    QStringList shown = text.split(QLatin1Char('\n'));
    QCOMPARE(shown.takeLast(), QString());
    QCOMPARE(shown.takeFirst(), QStringLiteral("$ tool"));
    QCOMPARE(shown.takeLast(), QStringLiteral("終了コード 1"));
    // The lines run on without a blank one: one message, of which its last lines are kept.
    QCOMPARE(log.lastMessage(),
             shown.mid(shown.size() - ConsoleMessage::MaxLines).join(QLatin1Char(' ')));

    // Whole lines from the start, one line saying how much is left out, whole lines to the end.
    const QRegularExpression cutLine(
        QStringLiteral("^\\[… 途中の (\\d+) バイトを省略しました …\\]$"));
    const QStringList cuts = shown.filter(cutLine);
    QCOMPARE(cuts.size(), 1);
    const qint64 cut = cutLine.match(cuts.first()).captured(1).toLongLong();
    QCOMPARE(text.toUtf8().size() - cuts.first().toUtf8().size() - 1 + cut, written);
    const qsizetype cutAt = shown.indexOf(cuts.first());
    QList<int> numbers;
    for (const QString &line : shown)
        if (line != cuts.first())
            numbers << line.section(QLatin1Char(' '), 1, 1).toInt();
    QCOMPARE(numbers.first(), 0);
    QCOMPARE(numbers.last(), lines - 1);
    for (qsizetype i = 1; i < numbers.size(); ++i)
        QVERIFY(i == cutAt || numbers[i] == numbers[i - 1] + 1);
    // About the head and the last 64 KiB, not much more or less.
    const qsizetype head = text.first(text.indexOf(cuts.first())).toUtf8().size();
    const qsizetype tail =
        text.sliced(text.indexOf(cuts.first()) + cuts.first().size() + 1).toUtf8().size();
    QVERIFY(head <= JobLog::HeadSize && head > JobLog::HeadSize - 200);
    QVERIFY(tail <= JobLog::TailSize + 40 && tail > JobLog::TailSize - 200);
}

QTEST_GUILESS_MAIN(TestJobLog)
#include "tst_JobLog.moc"
