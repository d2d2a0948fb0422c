// Album images split by their cue sheets, all that needs no tool: the sheet read from its bytes,
// whether it describes an image, where the cuts fall and why not, the tracks' names and tags.

#include "AlbumImage.h"
#include "CueSheetText.h"
#include "FlacCueSheet.h"
#include "Translations.h"

#include <QStringEncoder>
#include <QTest>
#include <QtEndian>

#include <algorithm>
#include <functional>
#include <limits>

// Runs a cue sheet through the whole way from bytes to split album: decoding gives text, parsing
// gives a CueSheet, and from that come the refusal or the sample ranges, the file names and the
// tags. The tests are driven by tables, a row holding the input and the exact result. FLAC blocks
// built byte by byte take a second way in, through the text made from them. Problem texts are
// compared in Japanese first and then built again in English, which swaps the installed
// translations, so the helper doing that must put Japanese back before the next comparison. The
// toString overloads let a failed QCOMPARE show what differed.
char *toString(const CueSheet &sheet) {
    // All nine values go to one arg call, which fills the places in a single pass, so a title that
    // itself holds "%1" is printed as it is. The numbers are turned into strings for that
    // overload, and "-" marks an absent one, which keeps it apart from a real 0.
    QStringList lines{
        QStringLiteral("title=%1 performer=%2 songwriter=%3 date=%4 genre=%5 comment=%6 "
                       "catalog=%7 disc=%8 totalDiscs=%9")
            .arg(sheet.title, sheet.performer, sheet.songwriter, sheet.date, sheet.genre,
                 sheet.comment, sheet.catalog,
                 sheet.disc ? QString::number(*sheet.disc) : QStringLiteral("-"),
                 sheet.totalDiscs ? QString::number(*sheet.totalDiscs) : QStringLiteral("-"))};
    for (const CueSheetFile &file : sheet.files)
        lines << QStringLiteral("FILE [%1] [%2]").arg(file.name, file.type);
    // An absent INDEX prints as "-" while one at 00:00:00 prints as 0; the tests depend on that
    // difference, so the output has to show it.
    for (const CueTrack &t : sheet.tracks)
        lines << QStringLiteral("TRACK %1 [%2] file=%3 title=[%4] performer=[%5] songwriter=[%6] "
                                "isrc=[%7] index00=%8 index01=%9")
                     .arg(QString::number(t.number), t.type, QString::number(t.fileIndex), t.title,
                          t.performer, t.songwriter, t.isrc,
                          t.index00Frames ? QString::number(*t.index00Frames) : QStringLiteral("-"),
                          t.index01Frames ? QString::number(*t.index01Frames)
                                          : QStringLiteral("-"));
    // Qt Test frees the returned text with delete[], so it must come from qstrdup. The temporary
    // QByteArray lives until the end of this statement, long enough to be copied.
    return qstrdup(lines.join(QLatin1Char('\n')).toUtf8().constData());
}

// Stands outside the unnamed namespace because QCOMPARE looks for it through the namespace of its
// argument. The brackets show that the end is exclusive: [0, 10) holds samples 0 to 9. Chaining
// arg is harmless here, since numbers put in no new place markers.
char *toString(const TrackRange &range) {
    return qstrdup(QStringLiteral("track %1 [%2, %3)")
                       .arg(range.number)
                       .arg(range.first)
                       .arg(range.end)
                       .toUtf8()
                       .constData());
}

namespace {

// A cue sheet time is minutes:seconds:frames with 75 frames to the second, so 03:12:45 is (3 * 60
// + 12) * 75 + 45 = 14445. Minutes are widened first to keep the whole sum in 64 bits. Nothing
// checks the ranges of the parts.
constexpr qint64 Frames(int minutes, int seconds, int frames) {
    return (qint64(minutes) * 60 + seconds) * 75 + frames;
}

// Leaves title, performer and the other texts empty and INDEX 00 absent. Passing std::nullopt for
// index01 gives a track whose INDEX 01 was never read, which differs from one at frame 0.
CueTrack audioTrack(int number, std::optional<qint64> index01, int fileIndex = 0) {
    return {.number = number,
            .type = QStringLiteral("AUDIO"),
            .index01Frames = index01,
            .fileIndex = fileIndex};
}

// Copies the bytes up to the first NUL as they stand and encodes nothing, so a literal may hold a
// byte-order mark written as escapes.
QByteArray utf8(const char *text) {
    return QByteArray(text);
}

// A sheet of one image whose tracks begin at the given times.
QString sheetOf(const QStringList &index01s, const QString &extra = {}) {
    QString text = QStringLiteral("FILE \"Image.wav\" WAVE\n");
    // Tracks count from 1 and are padded to two digits, so the third time in the list comes under
    // "TRACK 03 AUDIO".
    for (qsizetype i = 0; i < index01s.size(); ++i)
        text += QStringLiteral("  TRACK %1 AUDIO\n").arg(i + 1, 2, 10, QLatin1Char('0')) +
                (i == 0 ? extra : QString()) + QStringLiteral("    INDEX 01 %1\n").arg(index01s[i]);
    return text;
}

// What make says in English, for the log of a user whose language that is.
QString inEnglish(const std::function<QString()> &make) {
    // The text is chosen when the message is built, so make has to build it anew inside this
    // window; a string made earlier would still be Japanese. Japanese is installed again before
    // returning because the expected problems of later rows are written in it.
    installTranslations(QLocale(QLocale::English));
    const QString english = make();
    installTranslations(QLocale(QLocale::Japanese));
    return english;
}

// No kana or ideographs left: the translation holds the text exactly as the source writes it.
bool isEnglish(const QString &text) {
    // The first range takes in the ideographic blank, Japanese punctuation, hiragana and katakana,
    // the second the common ideographs. An empty text passes, so rows without a problem can go
    // through the same check.
    return std::none_of(text.begin(), text.end(), [](QChar c) {
        return (c >= u'\u3000' && c <= u'\u30ff') || (c >= u'\u4e00' && c <= u'\u9fff');
    });
}

// Keeps the order of the fields, so comparing the lines also checks the order in which they are
// written. A field of several values becomes one line, such as "LABEL=Label A;Label B".
QStringList fieldLines(const QList<TagField> &fields) {
    QStringList lines;
    for (const TagField &field : fields)
        lines << field.key + QLatin1Char('=') + field.values.join(QLatin1Char(';'));
    return lines;
}

// The CUESHEET block of a FLAC: the tracks each with its offset and one INDEX 01 at its start,
// the first with the ISRC, then the lead-out.
QByteArray flacCueSheetBlockData(const QList<quint64> &trackOffsets, quint64 leadOut,
                                 const QByteArray &catalog = {}, const QByteArray &isrc = {}) {
    // leftJustified with truncation on gives exactly 128 bytes whatever the length of the catalog;
    // every later field lies at a fixed distance from the start, so one byte more or less would
    // shift them all.
    QByteArray block = catalog.leftJustified(128, '\0', true);
    // Eight bytes of lead-in length and 259 of flags and reserved space stay zero. With the
    // catalog they put the count of tracks at byte 395.
    block.append(QByteArray(8 + 259, '\0'));
    // The lead-out is counted as a track, so two offsets give a count of 3.
    block.append(char(trackOffsets.size() + 1));
    // Writes the 36 bytes of one track: offset 8, number 1, ISRC 12, flags and reserved 14, count
    // of indices 1. Whoever calls it must append as many 12-byte indices as it announced. Offsets
    // are big-endian, as FLAC stores them.
    const auto track = [&block](quint64 offset, int number, int indices, const QByteArray &code) {
        char bytes[8];
        qToBigEndian(offset, bytes);
        block.append(bytes, 8);
        block.append(char(number));
        block.append(code.leftJustified(12, '\0', true));
        block.append(QByteArray(1 + 13, '\0'));
        block.append(char(indices));
    };
    for (qsizetype i = 0; i < trackOffsets.size(); ++i) {
        track(trackOffsets[i], int(i + 1), 1, i == 0 ? isrc : QByteArray());
        // An index offset counts from the start of its own track, so zero here puts INDEX 01 right
        // at the track's offset.
        block.append(QByteArray(8, '\0'));
        block.append(char(1));
        block.append(QByteArray(3, '\0'));
    }
    // The lead-out comes last and has no indices. A block of one track is therefore 396 + 36 + 12
    // + 36 = 480 bytes long.
    track(leadOut, 170, 0, {});
    return block;
}

} // namespace

// Qt Test runs each test slot once for every row that the slot of the same name with _data has
// added, and does not run the _data slots as tests. QFETCH finds a column by its name and type, so
// both must match what addColumn was given.
class TestAlbumImage : public QObject {
    Q_OBJECT
private slots:
    void reading_data();
    void reading();
    void albumImageOrNot_data();
    void albumImageOrNot();
    void cuts_data();
    void cuts();
    void tiling_data();
    void tiling();
    void times_data();
    void times();
    void names_data();
    void names();
    void tags_data();
    void tags();
    void flacBlockTimes_data();
    void flacBlockTimes();
    void flacBlockCodes_data();
    void flacBlockCodes();
};

void TestAlbumImage::reading_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<CueSheet>("expected");

    const QString japanese = QStringLiteral(
        "REM GENRE \"J-Pop\"\r\nPERFORMER \"山田 花子とゆかいな仲間たち\"\r\n"
        "TITLE \"夜明けの歌・海辺の記憶\"\r\nFILE \"夜明け.wav\" WAVE\r\n"
        "  TRACK 01 AUDIO\r\n    TITLE \"青い空の下で\"\r\n    PERFORMER \"山田 花子\"\r\n"
        "    INDEX 01 00:00:00\r\n  TRACK 02 AUDIO\r\n    TITLE "
        "\"さよならの季節、また会う日まで\"\r\n    INDEX 01 03:12:45\r\n");
    // Shift_JIS is asked for by name, so the row needs a Qt that can supply that encoding.
    QStringEncoder shiftJis("Shift_JIS");
    // encode only returns a proxy that converts later, so it is wrapped in a QByteArray to match
    // the type of the column. Track 2 has no PERFORMER line and its performer stays empty: parsing
    // does not hand down the album's performer, which is left to the tags.
    QTest::newRow("Shift-JIS, CRLF")
        << QByteArray(shiftJis.encode(japanese))
        << CueSheet{.title = QStringLiteral("夜明けの歌・海辺の記憶"),
                    .performer = QStringLiteral("山田 花子とゆかいな仲間たち"),
                    .genre = QStringLiteral("J-Pop"),
                    .files = {{QStringLiteral("夜明け.wav"), QStringLiteral("WAVE")}},
                    .tracks = {{.number = 1,
                                .type = QStringLiteral("AUDIO"),
                                .title = QStringLiteral("青い空の下で"),
                                .performer = QStringLiteral("山田 花子"),
                                .index01Frames = 0,
                                .fileIndex = 0},
                               {.number = 2,
                                .type = QStringLiteral("AUDIO"),
                                .title = QStringLiteral("さよならの季節、また会う日まで"),
                                .index01Frames = Frames(3, 12, 45),
                                .fileIndex = 0}}};

    // Keywords are known in any case, but the types keep the case of the sheet: "wave" and
    // "audio". A lone CR ends a line, the track number needs no leading zero, and ISRC may follow
    // the INDEX lines. INDEX 01 at 00:02:10 is frame 160.
    QTest::newRow("BOM, lower case, tabs, CR alone")
        << utf8("\xef\xbb\xbf"
                "title \"Album\"\r\tfile album.flac wave\r  track 1 audio\r"
                "\tIndex 00 00:00:00\r\tindex 01 00:02:10\r\tisrc JPABC0112345\r")
        << CueSheet{.title = QStringLiteral("Album"),
                    .files = {{QStringLiteral("album.flac"), QStringLiteral("wave")}},
                    .tracks = {{.number = 1,
                                .type = QStringLiteral("audio"),
                                .isrc = QStringLiteral("JPABC0112345"),
                                .index00Frames = 0,
                                .index01Frames = Frames(0, 2, 10),
                                .fileIndex = 0}}};

    // A quoted value ends at the next quote and the rest of the line is dropped, so the blank
    // inside "Quoted " stays while "trailing words" goes. A quote never closed runs to the end of
    // the line. Without quotes the whole rest of the line is the value, less the blanks at its
    // end.
    QTest::newRow("quoted and unquoted values")
        << utf8("PERFORMER The Band With Blanks\n"
                "TITLE \"Quoted \"\" \n"
                "SONGWRITER \"Never closed\n"
                "FILE \"My Album.wav\" WAVE\n"
                "TRACK 01 AUDIO\n"
                "  TITLE \"\"\n"
                "  PERFORMER \"Solo\" trailing words\n"
                "  SONGWRITER Writer Name  \n"
                "  INDEX 01 00:00:00\n")
        << CueSheet{.title = QStringLiteral("Quoted "),
                    .performer = QStringLiteral("The Band With Blanks"),
                    .songwriter = QStringLiteral("Never closed"),
                    .files = {{QStringLiteral("My Album.wav"), QStringLiteral("WAVE")}},
                    .tracks = {{.number = 1,
                                .type = QStringLiteral("AUDIO"),
                                .performer = QStringLiteral("Solo"),
                                .songwriter = QStringLiteral("Writer Name"),
                                .index01Frames = 0,
                                .fileIndex = 0}}};

    // REM DATE and REM GENRE after a TRACK line must not overwrite the album's: the result keeps
    // 1999 and Rock & Roll, not 2001 and Jazz. A REM of an unknown kind, such as discid, is passed
    // over.
    QTest::newRow("REM fields of the album, not of a track")
        << utf8("REM DATE 1999\nREM GENRE \"Rock & Roll\"\nREM COMMENT \"ExactAudioCopy v1.6\"\n"
                "REM DISCNUMBER 2\nREM TOTALDISCS 3\nrem discid 8A0B0C0D\nCATALOG 4988001234567\n"
                "FILE Image.wav WAVE\nTRACK 01 AUDIO\nREM DATE 2001\nREM GENRE Jazz\n"
                "INDEX 01 00:00:00\n")
        << CueSheet{.date = QStringLiteral("1999"),
                    .genre = QStringLiteral("Rock & Roll"),
                    .comment = QStringLiteral("ExactAudioCopy v1.6"),
                    .catalog = QStringLiteral("4988001234567"),
                    .disc = 2,
                    .totalDiscs = 3,
                    .files = {{QStringLiteral("Image.wav"), QStringLiteral("WAVE")}},
                    .tracks = {audioTrack(1, 0)}};
    // A number written as "1/2" fills both fields without a TOTALDISCS line. The sheet has no
    // tracks and is still parsed; refusing it is left to whyNotAnAlbumImage.
    QTest::newRow("disc number with its total")
        << utf8("REM DISCNUMBER \"1/2\"\nFILE x.wav WAVE\n")
        << CueSheet{.disc = 1, .totalDiscs = 2, .files = {{"x.wav", "WAVE"}}};

    // The last word of an unquoted FILE line is the type, set off by a blank or a tab, and what
    // comes before it is the name with its blanks. A track belongs to the latest FILE before it,
    // counted from 0, so track 2 has file index 1.
    QTest::newRow("two FILE lines, unquoted names with blanks")
        << utf8("FILE Side A.wav WAVE\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n"
                "FILE Side B.wav\tWAVE\nTRACK 02 AUDIO\nINDEX 00 00:00:00\nINDEX 01 00:01:00\n")
        << CueSheet{.files = {{QStringLiteral("Side A.wav"), QStringLiteral("WAVE")},
                              {QStringLiteral("Side B.wav"), QStringLiteral("WAVE")}},
                    .tracks = {audioTrack(1, 0, 0), [] {
                                   // audioTrack takes no INDEX 00, so it is set afterwards. Here
                                   // it is frame 0 of the second file and INDEX 01 is frame 75.
                                   CueTrack track = audioTrack(2, Frames(0, 1, 0), 1);
                                   track.index00Frames = 0;
                                   return track;
                               }()}};

    // Seconds stop at 59 and frames at 74, so 00:60:00 and 00:00:75 are both ignored, and INDEX 02
    // is no substitute: track 1 ends up with no INDEX 01. "TRACK two" still opens a track,
    // numbered 0, or its TITLE and INDEX would land on track 1. Minutes may pass 99: 120:00:00 is
    // frame 540000.
    QTest::newRow("garbage lines ignored")
        << utf8("Produced by some ripper\n\n   \nINDEX 01 00:00:00\nTITLE Album\n"
                "FILE x.wav WAVE\nTRACK 01 AUDIO\nINDEX 01 00:60:00\nINDEX 01 00:00:75\n"
                "INDEX 01 0:0\nINDEX 01 aa:bb:cc\nINDEX xx 00:00:00\nINDEX 02 00:03:00\n"
                "FLAGS DCP\nPREGAP 00:02:00\nTRACK two AUDIO\nTITLE Second\n"
                "INDEX 01 120:00:00\n")
        << CueSheet{.title = QStringLiteral("Album"),
                    .files = {{QStringLiteral("x.wav"), QStringLiteral("WAVE")}},
                    .tracks = {audioTrack(1, std::nullopt), [] {
                                   CueTrack track = audioTrack(0, Frames(120, 0, 0));
                                   track.title = QStringLiteral("Second");
                                   return track;
                               }()}};

    // Holding nothing is not a failure to decode: the text is there and parses to an empty sheet.
    QTest::newRow("blank lines alone") << utf8("\r\n  \n") << CueSheet{};
}

void TestAlbumImage::reading() {
    QFETCH(QByteArray, bytes);
    QFETCH(CueSheet, expected);
    const CueSheetReading reading = decodeCueSheet(bytes);
    // Must come before the text is dereferenced below: on failure QVERIFY2 leaves the function,
    // and the problem is printed as the reason.
    QVERIFY2(reading.text, qPrintable(reading.problem));
    QCOMPARE(parseCueSheet(*reading.text), expected);
    // A sheet kept in a tag may keep its byte-order mark.
    QCOMPARE(parseCueSheet(QChar(QChar::ByteOrderMark) + *reading.text), expected);
}

// An empty problem means that the sheet does describe an image; otherwise the text must match word
// for word, with the track numbers and file names it quotes.
void TestAlbumImage::albumImageOrNot_data() {
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QString>("problem");

    // Holds no FILE line of its own, so that the rows can put one before it, after it or nowhere.
    const QString track1 = QStringLiteral("TRACK 01 AUDIO\nINDEX 01 00:00:00\n");
    // The name in the FILE line is not compared with anything, since an image is often renamed or
    // converted after its sheet was written.
    QTest::newRow("one file, named other than the image")
        << QStringLiteral("FILE \"Made from.wav\" WAVE\n") + track1 +
               QStringLiteral("TRACK 02 AUDIO\nINDEX 01 01:00:00\n")
        << QString();
    QTest::newRow("no sheet") << QString()
                              << QStringLiteral("キューシートがないため、トラックに分けません");
    QTest::newRow("no tracks") << QStringLiteral("FILE x.wav WAVE\n")
                               << QStringLiteral(
                                      "キューシートにトラックがないため、トラックに分けません");
    QTest::newRow("two files")
        << QStringLiteral("FILE \"a.wav\" WAVE\n") + track1 +
               QStringLiteral("FILE \"b.wav\" WAVE\nTRACK 02 AUDIO\nINDEX 01 00:00:00\n")
        << QStringLiteral(
               "キューシートに複数のファイルがあるため、トラックに分けません: a.wav, b.wav");
    // One FILE line is not enough: it has to come before the first track, or that track belongs to
    // no file. The answer is the same as for a sheet with no FILE at all.
    QTest::newRow("FILE after the first track")
        << track1 + QStringLiteral("FILE x.wav WAVE\nTRACK 02 AUDIO\nINDEX 01 00:01:00\n")
        << QStringLiteral(
               "キューシートの最初のトラックより前に FILE の行がないため、トラックに分けません");
    QTest::newRow("no FILE at all")
        << track1
        << QStringLiteral(
               "キューシートの最初のトラックより前に FILE の行がないため、トラックに分けません");
    // INDEX 00 does not stand in for a missing INDEX 01, as the cut would then fall at the start
    // of the pregap.
    QTest::newRow("no INDEX 01")
        << QStringLiteral("FILE x.wav WAVE\n") + track1 +
               QStringLiteral("TRACK 02 AUDIO\nINDEX 00 00:01:00\n")
        << QStringLiteral("キューシートのトラック 2 に INDEX 01 がないため、トラックに分けません");
    QTest::newRow("a data track")
        << QStringLiteral("FILE x.bin BINARY\nTRACK 01 MODE1/2352\nINDEX 01 00:00:00\n")
        << QStringLiteral("キューシートのトラック 1 が音声のトラックでない (MODE1/2352) "
                          "ため、トラックに分けません");
    QTest::newRow("a number that cannot be read")
        << QStringLiteral("FILE x.wav WAVE\nTRACK A1 AUDIO\nINDEX 01 00:00:00\n")
        << QStringLiteral("キューシートに番号の読めないトラックがあるため、トラックに分けません");
    // A number equal to the one before is refused as well as a lower one, so track 1 after track 1
    // is a problem.
    QTest::newRow("numbers not rising")
        << QStringLiteral("FILE x.wav WAVE\n") + track1 +
               QStringLiteral("TRACK 01 AUDIO\nINDEX 01 00:01:00\n")
        << QStringLiteral("キューシートのトラック 1 が前のトラック 1 の後の番号でないため、"
                          "トラックに分けません");
}

void TestAlbumImage::albumImageOrNot() {
    QFETCH(QString, sheet);
    QFETCH(QString, problem);
    // The empty row parses to an empty sheet, which is how "no sheet" is told apart from a sheet
    // that has a FILE line but no tracks.
    QCOMPARE(whyNotAnAlbumImage(parseCueSheet(sheet)), problem);
    // A sheet that is no image is never cut.
    const AlbumSplit split = albumSplit(parseCueSheet(sheet), 44100, 44100 * 600);
    // Rate and length are good for every row, ten minutes against indices of one minute at most,
    // so a refusal here can only come from the sheet itself.
    QCOMPARE(split.problem, problem);
    // Ranges and problem exclude each other: a refused sheet gives no ranges at all, not the ones
    // found before the fault.
    QCOMPARE(split.ranges.isEmpty(), !problem.isEmpty());
    QVERIFY(isEnglish(inEnglish([&sheet] { return whyNotAnAlbumImage(parseCueSheet(sheet)); })));
}

// Ranges are in samples at the row's rate, first included and end excluded, and the last one ends
// at total whether or not that is a whole frame.
void TestAlbumImage::cuts_data() {
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<int>("rate");
    QTest::addColumn<qint64>("total");
    QTest::addColumn<QList<TrackRange>>("ranges");
    QTest::addColumn<QString>("problem");

    const qint64 cd = 588; // samples of a frame at 44.1 kHz
    // 03:25:37 is frame 205 * 75 + 37 = 15412, which at 588 samples a frame is sample 9062256, the
    // end of track 1 and the start of track 2.
    QTest::newRow("44.1 kHz, frames not round")
        << sheetOf({"00:00:00", "03:25:37", "07:02:74"}) << 44100 << qint64(44100) * 600
        << QList<TrackRange>{{1, 0, Frames(3, 25, 37) * cd},
                             {2, Frames(3, 25, 37) * cd, Frames(7, 2, 74) * cd},
                             {3, Frames(7, 2, 74) * cd, qint64(44100) * 600}}
        << QString();
    // Track 1 starts at sample 0 although its INDEX 01 is at 01:30:00, so the hidden audio stays
    // in it. Track 2 starts at its INDEX 01, 04:02:00, which leaves its two seconds of pregap at
    // the end of track 1. The 17 samples over a whole frame go to the last track.
    QTest::newRow("hidden track before track 1, pregap of track 2")
        << QStringLiteral("FILE x.wav WAVE\nTRACK 01 AUDIO\nINDEX 00 00:00:00\n"
                          "INDEX 01 01:30:00\nTRACK 02 AUDIO\nINDEX 00 04:00:00\n"
                          "INDEX 01 04:02:00\n")
        << 44100 << qint64(44100) * 400 + 17
        << QList<TrackRange>{{1, 0, Frames(4, 2, 0) * cd},
                             {2, Frames(4, 2, 0) * cd, qint64(44100) * 400 + 17}}
        << QString();
    // At 96 kHz a frame is 96000 / 75 = 1280 samples, so each frame falls on a sample.
    QTest::newRow("96 kHz") << sheetOf({"00:00:00", "00:00:01", "10:00:00"}) << 96000
                            << qint64(96000) * 601
                            << QList<TrackRange>{{1, 0, 1280},
                                                 {2, 1280, qint64(96000) * 600},
                                                 {3, qint64(96000) * 600, qint64(96000) * 601}}
                            << QString();
    // At 8 kHz a frame is 106 2/3 samples, so only each third frame falls on a sample: 00:01:03 is
    // frame 78 and sample 8320. Track 1's own index, frame 1, is between samples, which does no
    // harm because track 1 is cut at 0.
    QTest::newRow("8 kHz, frames that are whole samples")
        << sheetOf({"00:00:01", "00:01:03"}) << 8000 << qint64(8000) * 2
        << QList<TrackRange>{{1, 0, 8320}, {2, 8320, 16000}} << QString();
    // Frame 76 would be sample 8106 2/3. The split is refused rather than rounded, since a rounded
    // cut would not be where the sheet puts it.
    QTest::newRow("8 kHz, a frame between two samples")
        << sheetOf({"00:00:00", "00:01:01"}) << 8000 << qint64(8000) * 2 << QList<TrackRange>{}
        << QStringLiteral("トラック 2 の INDEX 01 (00:01:01) が 8000 Hz ではサンプルの区切りに"
                          "当たらないため、トラックに分けません");
    // Ten seconds are 441000 samples, exactly the length, so track 2 would be empty. The next row
    // has one sample more and passes with a last track of that single sample.
    QTest::newRow("the last track right at the end")
        << sheetOf({"00:00:00", "00:10:00"}) << 44100 << qint64(441000) << QList<TrackRange>{}
        << QStringLiteral("トラック 2 の INDEX 01 (00:10:00) が音声の終わり (00:10:00) 以降に"
                          "あるため、トラックに分けません");
    QTest::newRow("the last track one sample before the end")
        << sheetOf({"00:00:00", "00:10:00"}) << 44100 << qint64(441001)
        << QList<TrackRange>{{1, 0, 441000}, {2, 441000, 441001}} << QString();
    // Track 1 would be cut at 0 anyway, but its INDEX 01 is still held against the length: a sheet
    // pointing past the end does not belong to this audio.
    QTest::newRow("track 1's INDEX 01 past the end")
        << sheetOf({"05:00:00"}) << 44100 << qint64(44100) * 299 << QList<TrackRange>{}
        << QStringLiteral("トラック 1 の INDEX 01 (05:00:00) が音声の終わり (04:59:00) 以降に"
                          "あるため、トラックに分けません");
    // The index is frame 449999995500, and multiplying it by the rate goes beyond 64 bits. It must
    // be reported as past the end; a wrapped product could pass for a valid cut.
    QTest::newRow("an index too far for 64 bits")
        << sheetOf({"00:00:00", "99999999:00:00"}) << 2147483647 << qint64(1) << QList<TrackRange>{}
        << QStringLiteral("トラック 2 の INDEX 01 (99999999:00:00) が音声の終わり (00:00:00) "
                          "以降にあるため、トラックに分けません");
    // Each INDEX 01 is compared with that of the track before it. 02:59:74 is a single frame
    // before 03:00:00, and that is enough to refuse.
    QTest::newRow("out of order")
        << sheetOf({"00:00:00", "03:00:00", "02:59:74"}) << 44100 << qint64(44100) * 600
        << QList<TrackRange>{}
        << QStringLiteral("トラック 3 の INDEX 01 (02:59:74) がトラック 2 の INDEX 01 (03:00:00) "
                          "より後にないため、トラックに分けません");
    QTest::newRow("two tracks at one index")
        << sheetOf({"00:00:00", "01:00:00", "01:00:00"}) << 44100 << qint64(44100) * 600
        << QList<TrackRange>{}
        << QStringLiteral("トラック 3 の INDEX 01 (01:00:00) がトラック 2 の INDEX 01 (01:00:00) "
                          "より後にないため、トラックに分けません");
    // The order is judged by the INDEX 01 as written, not by the cut at 0 that track 1 would get;
    // by the cuts alone this sheet would pass.
    QTest::newRow("track 2 before track 1's late INDEX 01")
        << sheetOf({"02:00:00", "01:00:00"}) << 44100 << qint64(44100) * 600 << QList<TrackRange>{}
        << QStringLiteral("トラック 2 の INDEX 01 (01:00:00) がトラック 1 の INDEX 01 (02:00:00) "
                          "より後にないため、トラックに分けません");
    // A rate of 0 stands for unknown, as a length of 0 does in the next row. Each has its own
    // message.
    QTest::newRow("rate unknown") << sheetOf({"00:00:00"}) << 0 << qint64(1000)
                                  << QList<TrackRange>{}
                                  << QStringLiteral("サンプリング周波数がわからないため、"
                                                    "トラックに分けません");
    QTest::newRow("length unknown")
        << sheetOf({"00:00:00"}) << 44100 << qint64(0) << QList<TrackRange>{}
        << QStringLiteral("音声の長さがわからないため、トラックに分けません");
}

void TestAlbumImage::cuts() {
    QFETCH(QString, sheet);
    QFETCH(int, rate);
    QFETCH(qint64, total);
    QFETCH(QList<TrackRange>, ranges);
    QFETCH(QString, problem);
    const AlbumSplit split = albumSplit(parseCueSheet(sheet), rate, total);
    QCOMPARE(split.problem, problem);
    QCOMPARE(split.ranges, ranges);
    // The split is made again inside the lambda so that its problem is built while English is
    // installed; split.problem is already Japanese text.
    const QString english =
        inEnglish([&] { return albumSplit(parseCueSheet(sheet), rate, total).problem; });
    QVERIFY2(isEnglish(english), qPrintable(english));
    // Ties the two functions together: whatever albumSplit accepts must also pass the separate
    // check that the ranges cover the image without gap or overlap.
    if (problem.isEmpty())
        QVERIFY(tilesImage(split.ranges, total));
}

void TestAlbumImage::tiling_data() {
    QTest::addColumn<QList<TrackRange>>("ranges");
    QTest::addColumn<qint64>("total");
    QTest::addColumn<bool>("tiles");

    QTest::newRow("exactly") << QList<TrackRange>{{1, 0, 10}, {2, 10, 25}} << qint64(25) << true;
    QTest::newRow("one track") << QList<TrackRange>{{1, 0, 25}} << qint64(25) << true;
    QTest::newRow("none") << QList<TrackRange>{} << qint64(25) << false;
    QTest::newRow("not from the start") << QList<TrackRange>{{1, 1, 25}} << qint64(25) << false;
    QTest::newRow("short of the end")
        << QList<TrackRange>{{1, 0, 10}, {2, 10, 24}} << qint64(25) << false;
    QTest::newRow("past the end") << QList<TrackRange>{{1, 0, 10}, {2, 10, 26}} << qint64(25)
                                  << false;
    QTest::newRow("a gap") << QList<TrackRange>{{1, 0, 10}, {2, 11, 25}} << qint64(25) << false;
    QTest::newRow("an overlap") << QList<TrackRange>{{1, 0, 10}, {2, 9, 25}} << qint64(25) << false;
    // The ranges meet end to end and reach the total, so only a check of each range for being
    // empty can refuse them.
    QTest::newRow("an empty range")
        << QList<TrackRange>{{1, 0, 10}, {2, 10, 10}, {3, 10, 25}} << qint64(25) << false;
    // Starts at 0, joins at 25 and ends at the total of 0, so comparing neighbours and the two
    // ends finds nothing wrong; the second range must be refused for ending before it starts.
    QTest::newRow("backwards") << QList<TrackRange>{{1, 0, 25}, {2, 25, 0}} << qint64(0) << false;
}

void TestAlbumImage::tiling() {
    QFETCH(QList<TrackRange>, ranges);
    QFETCH(qint64, total);
    QFETCH(bool, tiles);
    QCOMPARE(tilesImage(ranges, total), tiles);
}

// Times are cut down to whole frames and never rounded up: 587 samples at 44.1 kHz are 0.998 of a
// frame and give 00:00:00, and 588 give 00:00:01.
void TestAlbumImage::times_data() {
    QTest::addColumn<qint64>("samples");
    QTest::addColumn<int>("rate");
    QTest::addColumn<QString>("time");

    QTest::newRow("start") << qint64(0) << 44100 << "00:00:00";
    QTest::newRow("one sample short of a frame") << qint64(587) << 44100 << "00:00:00";
    QTest::newRow("a frame") << qint64(588) << 44100 << "00:00:01";
    QTest::newRow("the last frame of a minute") << qint64(44100) * 60 - 1 << 44100 << "00:59:74";
    QTest::newRow("over 99 minutes") << qint64(96000) * 6000 << 96000 << "100:00:00";
    // 8106 * 75 / 8000 is 75.99, so the time is frame 75, written 00:01:00.
    QTest::newRow("8 kHz, truncated") << qint64(8106) << 8000 << "00:01:00";
    // 2^62 samples times 75 overflow 64 bits although the result, 2^62 / 588 frames, fits, so
    // multiplying first and dividing afterwards in qint64 would give a wrong time.
    QTest::newRow("far too long for 64-bit products")
        << (qint64(1) << 62) << 44100 << "1742889651711:01:64";
    // At one sample a second even the count of frames is too large for 64 bits, so seconds and
    // frames have to be worked out apart. The largest qint64 is 153722867280912930 minutes and 7
    // seconds.
    QTest::newRow("more frames than 64 bits hold")
        << std::numeric_limits<qint64>::max() << 1 << "153722867280912930:07:00";
    // A negative position and a rate of 0 give an empty text, the latter without a division by
    // zero.
    QTest::newRow("negative") << qint64(-1) << 44100 << "";
    QTest::newRow("no rate") << qint64(5) << 0 << "";
}

void TestAlbumImage::times() {
    QFETCH(qint64, samples);
    QFETCH(int, rate);
    QFETCH(QString, time);
    QCOMPARE(cueTime(samples, rate), time);
}

void TestAlbumImage::names_data() {
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("name");

    QTest::newRow("plain") << 1 << "Intro"
                           << ".wv"
                           << "01 - Intro.wv";
    QTest::newRow("Japanese") << 12 << "青い空の下で"
                              << ".flac"
                              << "12 - 青い空の下で.flac";
    QTest::newRow("above 99") << 100 << "Bonus"
                              << ".wv"
                              << "100 - Bonus.wv";
    // Each of the nine characters becomes one underscore, so neither a slash nor a backslash in a
    // title can lead into another folder.
    QTest::newRow("what Windows forbids") << 3 << "A\\B/C:D*E?F\"G<H>I|J"
                                          << ".wv"
                                          << "03 - A_B_C_D_E_F_G_H_I_J.wv";
    // The tab, U+0001, U+007F and U+0085 each become an underscore; the last two show that control
    // characters above the blank count too.
    QTest::newRow("control characters") << 4 << QStringLiteral("Tab\there\x01\x7f\u0085!") << ".wv"
                                        << "04 - Tab_here___!.wv";
    // Dots and blanks are taken off the end in any mixture, since Windows drops them from names by
    // itself and the file would then be called something else.
    QTest::newRow("dots and blanks at the end, blanks at the start") << 5 << "  Wait for it... . "
                                                                     << ".wv"
                                                                     << "05 - Wait for it.wv";
    QTest::newRow("dots inside kept") << 6 << "Mr. Blue Sky"
                                      << ".wv"
                                      << "06 - Mr. Blue Sky.wv";
    QTest::newRow("no title") << 7 << ""
                              << ".wv"
                              << "07.wv";
    // Nothing is left of this title after trimming, so the separator goes as well and the name is
    // the bare number, as for an empty title.
    QTest::newRow("a title of dots and blanks") << 8 << " . .. "
                                                << ".wv"
                                                << "08.wv";
    QTest::newRow("a title of ideographic blanks") << 9 << "\u3000\u3000"
                                                   << ".wv"
                                                   << "09.wv";

    // 255 bytes: "01 - " and ".flac" leave 245, 81 characters of three bytes.
    QTest::newRow("long, three-byte characters")
        << 1 << QString(300, u'あ') << ".flac"
        << QStringLiteral("01 - ") + QString(81, u'あ') + QStringLiteral(".flac");
    // "01 - " and ".wv" leave 247: "a" and 61 notes of four bytes, no note cut in two.
    QString notes = QStringLiteral("a");
    for (int i = 0; i < 70; ++i)
        notes += QStringLiteral("🎵");
    // Each note is two QChars but four bytes in UTF-8. 1 + 61 * 4 = 245 bytes fit into 247 and a
    // 62nd note would make 249, so the expected title is the first 1 + 61 * 2 = 123 QChars.
    QTest::newRow("long, characters outside the BMP")
        << 1 << notes << ".wv" << QStringLiteral("01 - ") + notes.first(1 + 61 * 2) + ".wv";
    // The 247 bytes left for the title hold 246 letters and the blank after them, so the cut
    // itself leaves a blank at the end. Trimming has to happen after the cut as well.
    QTest::newRow("long, cut at a blank")
        << 1 << QString(246, u'a') + QStringLiteral(" bbb") << ".wv"
        << QStringLiteral("01 - ") + QString(246, u'a') + QStringLiteral(".wv");
}

void TestAlbumImage::names() {
    QFETCH(int, number);
    QFETCH(QString, title);
    QFETCH(QString, extension);
    QFETCH(QString, name);
    const CueTrack track{.number = number, .title = title};
    QCOMPARE(trackFileName(track, extension), name);
    // The limit is in bytes of UTF-8, not in characters, as common Linux file systems count it. At
    // this point name equals the result, because QCOMPARE returns on a mismatch.
    QVERIFY(name.toUtf8().size() <= 255);
}

// The track column is an index into the sheet's tracks, counted from 0, so 1 means the second
// track.
void TestAlbumImage::tags_data() {
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<int>("track");
    QTest::addColumn<QList<TagField>>("imageFields");
    QTest::addColumn<QStringList>("fields");

    const QString full = QStringLiteral(
        "REM DATE 1999\nREM GENRE Rock\nREM COMMENT \"From the sheet\"\nREM DISCNUMBER 1\n"
        "REM TOTALDISCS 2\nPERFORMER \"The Band\"\nSONGWRITER \"The Writers\"\n"
        "TITLE \"The Album\"\nFILE x.wav WAVE\n"
        "TRACK 01 AUDIO\nTITLE \"First\"\nPERFORMER \"Guest\"\nSONGWRITER \"Guest Writer\"\n"
        "ISRC JPABC9900001\nINDEX 01 00:00:00\n"
        "TRACK 02 AUDIO\nTITLE \"Second\"\nINDEX 01 03:00:00\n");
    // Mixes fields true of the whole album with fields that hold for one track or for the image's
    // own audio, such as ISRC, LYRICS and the ReplayGain values, so that a row shows which kind
    // gets through.
    const QList<TagField> image = {
        {"TITLE", {"Whole Image"}},
        {"ARTIST", {"Image Artist"}},
        {"ALBUM", {"Image Album"}},
        {"LABEL", {"Label A", "Label B"}},
        {"REPLAYGAIN_TRACK_GAIN", {"-6.00 dB"}},
        {"REPLAYGAIN_ALBUM_GAIN", {"-6.00 dB"}},
        {"TRACKNUMBER", {"1"}},
        {"ISRC", {"XXXXX0000000"}},
        {"LYRICS", {"la la"}},
        {"COMPOSER", {"Image Composer"}},
        {"COMMENT", {"ripped by someone"}},
        {"ACCURATERIPRESULT", {"AccurateRip: Accurate (confidence 5)"}},
        {"COPYRIGHT", {"(C) 1999"}},
        {"CATALOGNUMBER", {"ABC-123"}},
        {"DISCNUMBER", {"7"}},
        {"MUSICBRAINZ_ALBUMID", {"0a1b"}},
    };
    // The sheet's fields come first, followed by the image's album fields that the sheet does not
    // set, in the image's order. So DISCNUMBER is 1 and not 7, while LABEL keeps both values.
    // Lyrics, ReplayGain and the AccurateRip result are dropped, since they do not describe the
    // single track.
    QTest::newRow("a track of its own performer, the image's album fields kept")
        << full << 0 << image << QStringList{"TITLE=First",
                                             "ARTIST=Guest",
                                             "COMPOSER=Guest Writer",
                                             "TRACKNUMBER=1",
                                             "TRACKTOTAL=2",
                                             "ISRC=JPABC9900001",
                                             "ALBUM=The Album",
                                             "ALBUMARTIST=The Band",
                                             "DATE=1999",
                                             "GENRE=Rock",
                                             "COMMENT=From the sheet",
                                             "DISCNUMBER=1",
                                             "DISCTOTAL=2",
                                             "LABEL=Label A;Label B",
                                             "COPYRIGHT=(C) 1999",
                                             "CATALOGNUMBER=ABC-123",
                                             "MUSICBRAINZ_ALBUMID=0a1b"};
    // Without a PERFORMER or SONGWRITER of its own the track takes those of the album. It has no
    // ISRC line, so no ISRC field is written, not even an empty one.
    QTest::newRow("a track with the album's performer and songwriter")
        << full << 1 << QList<TagField>{}
        << QStringList{"TITLE=Second",    "ARTIST=The Band",   "COMPOSER=The Writers",
                       "TRACKNUMBER=2",   "TRACKTOTAL=2",      "ALBUM=The Album",
                       "ALBUMARTIST=The Band", "DATE=1999",    "GENRE=Rock",
                       "COMMENT=From the sheet", "DISCNUMBER=1", "DISCTOTAL=2"};
    // The image's ARTIST is not used even where the sheet names no performer. Its DISCNUMBER "1/4"
    // loses to the sheet's 3, and the 4 is not taken as a DISCTOTAL either, as it comes with the
    // number that was set aside.
    QTest::newRow("a bare sheet: the image's album fields fill in, no ARTIST from it")
        << QStringLiteral("REM DISCNUMBER 3\nFILE x.wav WAVE\nTRACK 01 AUDIO\n"
                          "INDEX 01 00:00:00\nTRACK 02 AUDIO\nINDEX 01 00:01:00\n"
                          "TRACK 03 AUDIO\nINDEX 01 00:02:00\n")
        << 2
        << QList<TagField>{{"ARTIST", {"Image Artist"}},
                           {"DATE", {"2005"}},
                           {"ALBUMARTIST", {"Image Band"}},
                           {"DISCNUMBER", {"1/4"}},
                           {"ALBUM", {"Image Album"}}}
        << QStringList{"TRACKNUMBER=3", "TRACKTOTAL=3", "DISCNUMBER=3", "DATE=2005", "ALBUMARTIST=Image Band",
                       "ALBUM=Image Album"};
}

void TestAlbumImage::tags() {
    QFETCH(QString, sheet);
    QFETCH(int, track);
    QFETCH(QList<TagField>, imageFields);
    QFETCH(QStringList, fields);
    const QList<TagPicture> pictures = {
        {3, QStringLiteral("image/jpeg"), QStringLiteral("front"), QByteArray("\xff\xd8\xff")},
        {4, QStringLiteral("image/png"), QString(), QByteArray("\x89PNG")}};
    const CarriedTags image{.fields = imageFields,
                            .pictures = pictures,
                            .cueSheet = sheet,
                            .cueSheetEncoding = QStringLiteral("Shift-JIS"),
                            .notCarried = {QStringLiteral("ID3 チャンクを読めません")}};
    // Pictures and the notes on what could not be carried pass through unchanged. The cue sheet
    // and its encoding must come out empty, because the sheet describes the whole image and not
    // the track cut from it.
    const CarriedTags tags = trackTags(parseCueSheet(sheet), track, image);
    QCOMPARE(fieldLines(tags.fields), fields);
    QCOMPARE(tags.pictures, pictures);
    QVERIFY(tags.cueSheet.isEmpty());
    QVERIFY(tags.cueSheetEncoding.isEmpty());
    QCOMPARE(tags.notCarried, image.notCarried);
}

void TestAlbumImage::flacBlockTimes_data() {
    QTest::addColumn<QList<quint64>>("offsets");
    QTest::addColumn<int>("rate");
    QTest::addColumn<QString>("text");

    // 58800 samples are 100 frames at 44.1 kHz, which is one second and 25 frames. Blank catalog
    // and ISRC give no lines of their own in the text.
    QTest::newRow("two tracks")
        << QList<quint64>{0, 588 * 100} << 44100
        << QStringLiteral("FILE \"Image.flac\" WAVE\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n"
                          "  TRACK 02 AUDIO\n    INDEX 01 00:01:25\n");
    // Samples times 75 no longer fit in 64 bits.
    QTest::newRow("an offset past 2^62")
        << QList<quint64>{0, quint64(1) << 62} << 44100
        << QStringLiteral("FILE \"Image.flac\" WAVE\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n"
                          "  TRACK 02 AUDIO\n    INDEX 01 1742889651711:01:64\n");
}

void TestAlbumImage::flacBlockTimes() {
    QFETCH(QList<quint64>, offsets);
    QFETCH(int, rate);
    QFETCH(QString, text);
    // The lead-out is set one sample past the last offset so that it lies after all tracks;
    // offsets must not be empty, as last() needs an element.
    const QByteArray block = flacCueSheetBlockData(offsets, offsets.last() + 1);
    const std::optional<QString> sheet =
        flacCueSheetText(block, rate, QStringLiteral("Image.flac"));
    QVERIFY(sheet);
    QCOMPARE(*sheet, text);
    // Cut off before the count of tracks.
    QVERIFY(!flacCueSheetText(block.first(128 + 8 + 259), rate, QStringLiteral("Image.flac")));
}

void TestAlbumImage::flacBlockCodes_data() {
    QTest::addColumn<QByteArray>("catalog");
    QTest::addColumn<QByteArray>("isrc");
    QTest::addColumn<QString>("start"); // of the text, up to the first INDEX line

    const QString tracks = QStringLiteral("FILE \"a.flac\" WAVE\n  TRACK 01 AUDIO\n");
    QTest::newRow("as written") << QByteArray("4988001234567") << QByteArray("JPABC9900001")
                                << QStringLiteral("CATALOG 4988001234567\n") + tracks +
                                       QStringLiteral("    ISRC JPABC9900001\n");
    QTest::newRow("none") << QByteArray() << QByteArray() << tracks;
    // Line breaks are removed and what surrounds them is joined, so the codes stay on one line.
    // Kept, they would bring a second FILE line and another track into the sheet. The ISRC here is
    // exactly 12 bytes, so it fills its field without being cut.
    QTest::newRow("line breaks that would add lines of their own")
        << QByteArray("49\nFILE \"b.wav\" WAVE\r") << QByteArray("X\n  TRACK 09")
        << QStringLiteral("CATALOG 49FILE \"b.wav\" WAVE\n") + tracks +
               QStringLiteral("    ISRC X  TRACK 09\n");
    // A code with bytes above ASCII loses its whole line, not just those bytes.
    QTest::newRow("bytes above ASCII")
        << QByteArray("\xe3\x81\x82") << QByteArray("\xff") << tracks;
}

void TestAlbumImage::flacBlockCodes() {
    QFETCH(QByteArray, catalog);
    QFETCH(QByteArray, isrc);
    QFETCH(QString, start);
    const std::optional<QString> text = flacCueSheetText(
        flacCueSheetBlockData({0}, 588, catalog, isrc), 44100, QStringLiteral("a.flac"));
    QVERIFY(text);
    QCOMPARE(*text, start + QStringLiteral("    INDEX 01 00:00:00\n"));
    // Parsing the text back shows that whatever the codes hold, the sheet still has one file and
    // one track.
    const CueSheet sheet = parseCueSheet(*text);
    QCOMPARE(sheet.files.size(), 1);
    QCOMPARE(sheet.tracks.size(), 1);
}

// Needs no GUI, so the tests run without a display. The moc include below must follow the class,
// since a class with Q_OBJECT defined in a .cpp gets its meta-object code only that way.
QTEST_GUILESS_MAIN(TestAlbumImage)

#include "tst_AlbumImage.moc"
