// wvgain's console lines told apart: which file each is about, and how each file came out.

#include "GainLines.h"

#include <QTest>

using Delivery = std::pair<QString, bool>; // a line, and whether it is finished

// Feeds recorded console output line by line to a GainLines object and checks the file index
// read() gives for each line, then each file's outcome and reason. The object gets just the number
// of files, so it has to tell them apart from the lines themselves. Order matters: lines go in as
// they were printed, and the outcomes are asked for afterwards, together with whether the call as
// a whole succeeded.
class TestGainLines : public QObject {
    Q_OBJECT
private slots:
    void linesAndOutcomes_data();
    void linesAndOutcomes();
};

void TestGainLines::linesAndOutcomes_data() {
    QTest::addColumn<int>("files");
    QTest::addColumn<QList<Delivery>>("lines");
    QTest::addColumn<QList<int>>("fileOfLine"); // what read() gives for each
    QTest::addColumn<bool>("succeeded");
    QTest::addColumn<QStringList>("outcomes"); // each file's status text
    QTest::addColumn<QStringList>("reasons");

    const QString done = QStringLiteral("完了"), skipped = QStringLiteral("中止"),
                  error = QStringLiteral("エラー");
    // With a single file, lines that name no file still belong to index 0, even the banner. The
    // progress line is delivered unfinished, as false says.
    QTest::newRow("one file, named by none")
        << 1
        << QList<
               Delivery>{{" WVGAIN  ReplayGain Scanner/Tagger for WavPack  linux-gnu Version 5.6.0",
                          true},
                         {" Copyright (c) 2005 - 2022 David Bryant.  All Rights Reserved.", true},
                         {"analyzing x.wv,  50% done...", false},
                         {"replaygain_track_gain = -3.21 dB", true},
                         {"ReplayGain values appended", true}}
        << QList<int>{0, 0, 0, 0, 0} << true << QStringList{done} << QStringList{QString()};
    // Nothing in these lines reports a fault, so the error comes from the failed call alone.
    QTest::newRow("one file, broken off after the banner")
        << 1
        << QList<
               Delivery>{{" WVGAIN  ReplayGain Scanner/Tagger for WavPack  linux-gnu Version 5.6.0",
                          true},
                         {" Copyright (c) 2005 - 2022 David Bryant.  All Rights Reserved.", true}}
        << QList<int>{0, 0} << false << QStringList{error} << QStringList{QString()};
    // A path line switches the current file and may return to an earlier one: /m/a  b.wv: gives 0
    // both times. "album results:" belongs to no file, so it and the gain after it give -1.
    // Remains of progress text behind "appended" must not spoil the line.
    QTest::newRow("an album: progress padded over, names with blanks of their own")
        << 2
        << QList<Delivery>{{"/m/a  b.wv:", true},
                           {"analyzing /m/a  b.wv,  99% done...", false},
                           {"  0% done...  ", false},
                           {"/m/c.wv:", true},
                           {"analyzing /m/c.wv, 100% done...", true},
                           {"album results:", true},
                           {"replaygain_album_gain = -1.00 dB", true},
                           {"/m/a  b.wv:", true},
                           {"ReplayGain values appended   33% done...", true},
                           {"/m/c.wv:", true},
                           {"ReplayGain values appended", true}}
        << QList<int>{0, 0, 0, 1, 1, -1, -1, 0, 0, 1, 1} << true << QStringList{done, done}
        << QStringList{QString(), QString()};
    // The call succeeds, yet the file counts as skipped, and the line itself becomes the reason.
    QTest::newRow("values there already: skipped")
        << 1 << QList<Delivery>{{"x.wv: ReplayGain values already present", true}} << QList<int>{0}
        << true << QStringList{skipped}
        << QStringList{QStringLiteral("x.wv: ReplayGain values already present")};
    // b.wv was analysed to 100% but still ends as an error, since the call failed. Its reason is
    // the message of a.wv with that path in front, while a.wv has the bare message.
    QTest::newRow("one file fails the album: the other names it")
        << 2
        << QList<Delivery>{{"/m/a.wv:", true},
                           {"not a valid WavPack file!", true},
                           {"/m/b.wv:", true},
                           {"analyzing /m/b.wv, 100% done...", true}}
        << QList<int>{0, 0, 1, 1} << false << QStringList{error, error}
        << QStringList{QStringLiteral("not a valid WavPack file!"),
                       QStringLiteral("/m/a.wv: not a valid WavPack file!")};
    // With two files and no path line before it, the message can't be assigned, so the index is
    // -1, where a single file would have given 0.
    QTest::newRow("a call that says nothing of its files")
        << 2 << QList<Delivery>{{"can't allocate memory", true}} << QList<int>{-1} << false
        << QStringList{error, error} << QStringList{QString(), QString()};
}

void TestGainLines::linesAndOutcomes() {
    QFETCH(int, files);
    QFETCH(QList<Delivery>, lines);
    QFETCH(QList<int>, fileOfLine);
    QFETCH(bool, succeeded);
    QFETCH(QStringList, outcomes);
    QFETCH(QStringList, reasons);

    GainLines gain(files);
    QList<int> read;
    // Each call depends on the lines read before it, so they all go through the same object in
    // order.
    for (const auto &[line, finished] : lines)
        read << gain.read(line, finished);
    QCOMPARE(read, fileOfLine);
    QStringList outcome, reason;
    for (int file = 0; file < files; ++file) {
        // Asked for after the last line, since a later line can still change how a file came out.
        outcome << gain.outcome(file, succeeded).text();
        reason << gain.reason(file);
    }
    QCOMPARE(outcome, outcomes);
    QCOMPARE(reason, reasons);
}

QTEST_GUILESS_MAIN(TestGainLines)
#include "tst_GainLines.moc"
