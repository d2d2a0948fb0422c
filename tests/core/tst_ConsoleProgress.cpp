/*
 * Follows a console tool's output from raw text to a progress figure. ConsoleLine takes the text
 * in slices and hands out the current line as a terminal would show it, and GetProgress() reads a
 * figure from such a line. Fixed strings test the two halves apart, then the real wavpack's error
 * output goes through both. feed() joins them: it passes the slices to one ConsoleLine in order
 * and calls finish() once at the end, because the line under construction lives in that object
 * between slices.
 */
#include "ConsoleLine.h"
#include "Progress.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "TestSupport.h"

namespace {

// The deliveries of output cut into slices of sliceSize characters.
QList<ConsoleDelivery> feed(const QString &output, int sliceSize) {
    ConsoleLine console;
    QList<ConsoleDelivery> deliveries;
    // A cut may fall anywhere, even between a carriage return and the text that overwrites. mid()
    // shortens the last slice to what is left. sliceSize must be above zero, or the loop would not
    // advance.
    for (int at = 0; at < output.size(); at += sliceSize)
        deliveries += console.writeSlice(QStringView(output).mid(at, sliceSize));
    // finish() returns an optional that is empty when the output ended with a line feed, so the
    // list may end with the last slice's delivery.
    if (auto last = console.finish())
        deliveries.append(*last);
    return deliveries;
}

QStringList lines(const QList<ConsoleDelivery> &deliveries) {
    QStringList result;
    for (const ConsoleDelivery &d : deliveries)
        result << d.line;
    return result;
}

} // namespace

class TestConsoleProgress : public QObject {
    Q_OBJECT
private slots:
    void lineLooksAsOnATerminal_data();
    void lineLooksAsOnATerminal();
    void deliveriesAndStartsOnNewLine();
    void overlongLineIsCapped();
    void getProgress_data();
    void getProgress();
    void realWavpackOutputShowsProgress_data();
    void realWavpackOutputShowsProgress();
};

void TestConsoleProgress::lineLooksAsOnATerminal_data() {
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("line");
    // The first text has 24 characters and the 12 backspaces lead back to column 12, the second
    // space after the comma. The 12 new characters then cover the old figure exactly.
    QTest::newRow("overwrite by backspaces")
        << "creating x,  10% done...\b\b\b\b\b\b\b\b\b\b\b\b 11% done..."
        << "creating x,  11% done...";
    // A carriage return only moves to column 0 and clears nothing, so "cdef" stays.
    QTest::newRow("carriage return keeps the rest") << "abcdef\rXY"
                                                    << "XYcdef";
    QTest::newRow("overwriting runs on past the end") << "abc\rWXYZ!"
                                                      << "WXYZ!";
    // Four backspaces after two characters stop at column 0. X replaces the a there, and the b
    // stays because a backspace moves without deleting.
    QTest::newRow("backspace stops at column 0") << "ab\b\b\b\bX"
                                                 << "Xb";
    // A tab has a fixed width here and does not run to the next tab stop, which would give seven
    // spaces after the a.
    QTest::newRow("tab is eight spaces") << "a\tb"
                                         << "a        b";
    // The tab's eight spaces replace columns 0 to 7, X takes column 8, and "9ab" is left from the
    // old text.
    QTest::newRow("tab overwrites") << "0123456789ab\r\tX"
                                    << "        X9ab";
    // The length 5 is needed because the literal holds a NUL, where a conversion without a length
    // would stop.
    QTest::newRow("NUL and BEL are spaces") << QString::fromLatin1("a\0b\ac", 5) << "a b c";
}

void TestConsoleProgress::lineLooksAsOnATerminal() {
    QFETCH(QString, output);
    QFETCH(QString, line);
    // No row is empty or contains a line feed, so the list has a last delivery and it holds the
    // whole line.
    QCOMPARE(feed(output, 1024).last().line, line);
}

void TestConsoleProgress::deliveriesAndStartsOnNewLine() {
    // Two slices: the line feed in the first, the second ends without one.
    ConsoleLine console;
    const QList<ConsoleDelivery> first = console.writeSlice(u"one\ntw");
    // A line feed delivers the line it ends, and the end of the slice delivers the unfinished one,
    // so "one\ntw" gives two.
    QCOMPARE(first.size(), 2);
    QCOMPARE(first[0].line, QStringLiteral("one"));
    QVERIFY(first[0].startsOnNewLine);
    QCOMPARE(first[1].line, QStringLiteral("tw"));
    QVERIFY(first[1].startsOnNewLine);
    const QList<ConsoleDelivery> second = console.writeSlice(u"o");
    QCOMPARE(second.size(), 1);
    QCOMPARE(second[0].line, QStringLiteral("two"));
    // "two" is the line already delivered as "tw", grown by one character, so a receiver has to
    // replace that line and not add another.
    QVERIFY(!second[0].startsOnNewLine);
    const auto last = console.finish();
    QVERIFY(last);
    QCOMPARE(last->line, QStringLiteral("two"));
    QVERIFY(!last->startsOnNewLine);
    // The first finish() used up the open line, so a second one has nothing to deliver.
    QVERIFY(!console.finish());

    // Output ending with a line feed: an empty delivery at the slice end, none at the end.
    ConsoleLine fed;
    const QList<ConsoleDelivery> all = fed.writeSlice(u"done\n");
    QCOMPARE(lines(all), QStringList({QStringLiteral("done"), QString()}));
    QVERIFY(!fed.finish());
}

void TestConsoleProgress::overlongLineIsCapped() {
    ConsoleLine console;
    const QString chunk(1000, QLatin1Char('x'));
    QString line;
    // One hundred chunks of 1000 make 100000 characters without a line feed. The check below needs
    // MaxLength to be no larger than that.
    for (int i = 0; i < 100; ++i)
        line = console.writeSlice(chunk).last().line;
    QCOMPARE(line.size(), ConsoleLine::MaxLength);
    // Progress written after a carriage return is still seen.
    QCOMPARE(GetProgress(console.writeSlice(u"\r 42% done").last().line), QStringLiteral("42"));
}

void TestConsoleProgress::getProgress_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("progress");
    QTest::newRow("progress") << "creating x.wv,   45% done..."
                              << "45";
    // "created" at the start of the line means finished and wins over the 12% further on.
    QTest::newRow("created") << "created x.wv in 0.21 secs (lossless, 12% done)"
                             << "100";
    QTest::newRow("restored is no created") << "restored x.wav in 0.01 secs"
                                            << "";
    QTest::newRow("space before created") << " created x.wv"
                                          << "";
    QTest::newRow("capital C") << "Created x.wv"
                               << "";
    QTest::newRow("created later in the line") << "file created"
                                               << "";
    // At most the three digits right before the percent sign count.
    QTest::newRow("four or more digits") << "12345% done"
                                         << "345";
    QTest::newRow("leftmost match") << "7% done 8% done"
                                    << "7";
    QTest::newRow("no digit") << "creating x.wv, % done"
                              << "";
    QTest::newRow("space before percent") << "45 % done"
                                          << "";
    // Unicode classes these characters as digits too, so a digit test that is not limited to ASCII
    // would fail this row.
    QTest::newRow("full-width digits are no digits") << "４５% done"
                                                     << "";
    QTest::newRow("non-ASCII name") << "creating 日本語.wv,  9% done..."
                                    << "9";
    QTest::newRow("empty") << ""
                           << "";
    // A backspace that lands inside a surrogate pair leaves half of it behind.
    QTest::newRow("half a surrogate pair")
        << QString(QChar(0xD83C)) + QStringLiteral(" 45% done") << "45";
    // 0xDFB5 is the second half of a pair, standing alone. Text that is not valid UTF-16 must not
    // stop the match.
    QTest::newRow("created after half a surrogate pair")
        << QStringLiteral("created ") + QChar(0xDFB5) << "100";
}

void TestConsoleProgress::getProgress() {
    QFETCH(QString, line);
    QTEST(GetProgress(line), "progress");
}

// The slice size decides which states of the line are seen: with 13 a figure can be cut in two,
// with 1 each character leads to a delivery.
void TestConsoleProgress::realWavpackOutputShowsProgress_data() {
    QTest::addColumn<int>("sliceSize");
    QTest::newRow("1024") << 1024;
    QTest::newRow("13") << 13;
    QTest::newRow("1") << 1;
}

void TestConsoleProgress::realWavpackOutputShowsProgress() {
    QFETCH(int, sliceSize);
    QTemporaryDir dir;
    const QString wav = dir.filePath(QStringLiteral("a.wav"));
    TestSupport::writeWav(wav, 20);
    QProcess wavpack;
    wavpack.start(TestSupport::realTools().compressor, {QStringLiteral("-y"), wav});
    QVERIFY(wavpack.waitForFinished(60000));
    QCOMPARE(wavpack.exitCode(), 0);
    // The figures are taken from standard error. The whole output is collected first and sliced
    // afterwards, so the cuts do not depend on how the process wrote it.
    const QString output = QString::fromLocal8Bit(wavpack.readAllStandardError());

    QStringList progress;
    for (const ConsoleDelivery &delivery : feed(output, sliceSize)) {
        const QString percent = GetProgress(delivery.line);
        // Lines without a figure give an empty string and are left out, so the list holds figures
        // alone, in the order delivered.
        if (!percent.isEmpty())
            progress << percent;
    }
    QVERIFY(!progress.isEmpty());
    // The closing 100 may come from a percentage or from the line that starts with "created".
    QCOMPARE(progress.last(), QStringLiteral("100"));
    // Larger slices can hold several figures that overwrite one another, and then only the last of
    // them is delivered, so this check fits size 1 alone.
    if (sliceSize == 1) {
        // Delivered after every character, every figure the tool printed is seen.
        QRegularExpression printed(QStringLiteral("(\\d+)% done"));
        for (auto it = printed.globalMatch(output); it.hasNext();) {
            const QString figure = it.next().captured(1);
            QVERIFY2(progress.contains(figure), qPrintable(figure));
        }
    }
}

QTEST_GUILESS_MAIN(TestConsoleProgress)
#include "tst_ConsoleProgress.moc"
