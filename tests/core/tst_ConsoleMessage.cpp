// The message a tool's console says last, whole where it spans lines, as the tools print them.

#include "ConsoleMessage.h"

#include <QTest>

// Feeds a tool's console lines one at a time to a fresh ConsoleMessage and compares the text it
// holds at the end with the expected message. Each data row is one console session, and the rows
// together fix where a message starts, how its lines are joined and how long it may get.
class TestConsoleMessage : public QObject {
    Q_OBJECT
private slots:
    void lastMessage_data();
    void lastMessage();
};

void TestConsoleMessage::lastMessage_data() {
    QTest::addColumn<QStringList>("lines"); // "%" marks a line of progress
    QTest::addColumn<QString>("message");

    // Ends in an empty line, so in the rows using it both a blank line and progress part the
    // banner from the error.
    const QStringList wavpackBanner = {
        " WAVPACK  Hybrid Lossless Audio Compressor  linux-gnu Version 5.6.0",
        " Copyright (c) 1998 - 2022 David Bryant.  All Rights Reserved.", ""};
    QTest::newRow("wavpack, one line")
        << wavpackBanner + QStringList{"%", "can't open file x.wav!"} << "can't open file x.wav!";
    // No blank line parts the two errors, so they count as one message, joined by a single space.
    QTest::newRow("wavpack on a full disk")
        << wavpackBanner + QStringList{"%", "can't write WavPack data, disk probably full!",
                                       "can't close WavPack file!"}
        << "can't write WavPack data, disk probably full! can't close WavPack file!";
    QTest::newRow("flac, a wrapped sentence")
        << QStringList{"missing.flac: ERROR initializing decoder",
                       "              init status = "
                       "FLAC__STREAM_DECODER_INIT_STATUS_ERROR_OPENING_FILE",
                       "",
                       "An error occurred opening the input file; it is likely that it does not "
                       "exist",
                       "or is not readable."}
        << "An error occurred opening the input file; it is likely that it does not exist or is "
           "not readable.";
    // The blank line drops the first error; the indent of the last line shrinks to one space in
    // the joined text.
    QTest::newRow("flac, an indented line going on")
        << QStringList{"bad.flac: *** Got error code 0:FLAC__STREAM_DECODER_ERROR_STATUS_LOST_SYNC",
                       "", "bad.flac: ERROR while decoding data",
                       "          state = FLAC__STREAM_DECODER_ABORTED"}
        << "bad.flac: ERROR while decoding data state = FLAC__STREAM_DECODER_ABORTED";
    // Progress discards the warning and nothing follows it, so the text is empty rather than the
    // older line.
    QTest::newRow("what came before the progress") << QStringList{"a warning", "%"} << "";
    // Eight lines without a break keep the last six: 1 and 2 fall away.
    QTest::newRow("a message without end: its last lines")
        << QStringList{"1", "2", "3", "4", "5", "6", "7", "8"} << "3 4 5 6 7 8";
    QTest::newRow("nothing") << QStringList{"", "   "} << "";
}

void TestConsoleMessage::lastMessage() {
    QFETCH(QStringList, lines);
    QFETCH(QString, message);
    ConsoleMessage console;
    // The flag, true just for "%", tells read() that the line is progress.
    for (const QString &line : lines)
        console.read(line == QLatin1String("%") ? QStringLiteral("  5% done...") : line,
                     line == QLatin1String("%"));
    QCOMPARE(console.text(), message);
}

QTEST_GUILESS_MAIN(TestConsoleMessage)
#include "tst_ConsoleMessage.moc"
