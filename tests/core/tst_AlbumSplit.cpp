// An album image made into tracks by the real tools: every track decoded is the image's audio
// over exactly its range, the ranges tile the image, and each track carries its cue sheet's tags.

#include "BatchFixture.h"
#include "TagReading.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStringDecoder>
#include <QTest>

namespace {

// Three tracks at frames that are no round number of seconds; a hidden track before track 1's
// INDEX 01 and a pregap before track 2's.
QByteArray cueSheet(const QString &file, const QString &title2 = QStringLiteral("Second")) {
    // arg(file, title2) fills %1 and %2 in one pass, so a title is never searched for markers.
    // Track 3 has neither TITLE nor PERFORMER, which makes its expected file name the bare number
    // and its artist the album's. Other tests replace the times and the "  TRACK 03" text by exact
    // match, so a change here without one there leaves their sheets unaltered.
    return QStringLiteral("REM GENRE Ambient\n"
                          "REM DATE 2001\n"
                          "PERFORMER \"The Band\"\n"
                          "TITLE \"The Album\"\n"
                          "FILE \"%1\" WAVE\n"
                          "  TRACK 01 AUDIO\n"
                          "    TITLE \"First: Part/One\"\n"
                          "    INDEX 00 00:00:00\n"
                          "    INDEX 01 00:01:05\n"
                          "  TRACK 02 AUDIO\n"
                          "    TITLE \"%2\"\n"
                          "    PERFORMER \"Guest\"\n"
                          "    ISRC GBAYE0000001\n"
                          "    INDEX 00 00:04:10\n"
                          "    INDEX 01 00:04:37\n"
                          "  TRACK 03 AUDIO\n"
                          "    INDEX 01 00:08:71\n")
        .arg(file, title2)
        .toUtf8();
}

// Cue sheet times count 75 frames to the second: 00:04:37 is 4 * 75 + 37 = 337 and 00:08:71 is
// 671. The 64-bit result keeps the later multiplication by the sample rate from overflowing.
qint64 frames(int minutes, int seconds, int frames) {
    return (minutes * 60 + seconds) * 75 + frames;
}

// The samples of an audio file as raw little-endian bytes, decoded by the tool of its kind.
QByteArray rawSamples(const QString &path) {
    // The suffix alone picks the decoder, and whatever is neither .wv nor .flac is read as a WAV.
    // Both tools write headerless samples to standard output, so that the bytes compare directly
    // with those of a WAV's data.
    const QString suffix = QFileInfo(path).suffix();
    QProcess decoder;
    if (suffix == QLatin1String("wv"))
        decoder.start(QStringLiteral("wvunpack"),
                      {QStringLiteral("-q"), QStringLiteral("--raw"), path, QStringLiteral("-o"),
                       QStringLiteral("-")});
    else if (suffix == QLatin1String("flac"))
        decoder.start(QStringLiteral("flac"),
                      {QStringLiteral("-d"), QStringLiteral("-s"), QStringLiteral("-c"),
                       QStringLiteral("--force-raw-format"), QStringLiteral("--endian=little"),
                       QStringLiteral("--sign=signed"), path});
    else
        return TestSupport::wavData(path);
    decoder.waitForFinished(60000);
    // A failed decoder yields an empty array, which cannot equal a track's range and so fails the
    // comparison in the caller.
    return decoder.exitCode() == 0 ? decoder.readAllStandardOutput() : QByteArray();
}

bool run(const QString &program, const QStringList &arguments) {
    return TestSupport::runsCleanly(program, arguments);
}

} // namespace

class TestAlbumSplit : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before each data row as well as each test function, so no row finds the
    // tracks or cue sheets of the one before.
    void init() { QVERIFY(m_folder.renew()); }
    void tracksHoldTheImageSampleForSample_data();
    void tracksHoldTheImageSampleForSample();
    void notSplit_data();
    void notSplit();
    void breakLeavesNoTrack();
    void theRestOfABatch_data();
    void theRestOfABatch();

private:
    // The image of a row, made in the folder; its audio as raw bytes in samples.
    QString makeImage(const QString &kind, QByteArray &samples, int &rate, int &blockAlign);

    // Shared by init(), which renews it, makeImage(), which fills it, and the tests, which list
    // what the batch left in it.
    TestSupport::InputFolder m_folder;
};

// The kind is searched for words rather than parsed: "96" and "24-bit" set the format, the others
// the container and the place of the cue sheet. The order of the tests matters, as "Shift-JIS WAV"
// also contains "WAV". An empty path tells the caller that one of the tools failed.
QString TestAlbumSplit::makeImage(const QString &kind, QByteArray &samples, int &rate,
                                  int &blockAlign) {
    rate = kind.contains(QLatin1String("96")) ? 96000 : 44100;
    const int bits = kind.contains(QLatin1String("24-bit")) ? 24 : 16;
    // Bytes of one sample across both channels: 2 * 16 / 8 = 4, or 6 for 24 bits.
    blockAlign = 2 * bits / 8;
    const QString wav = m_folder.filePath(QStringLiteral("Album.wav"));
    // Twelve seconds reach past the last index at 00:08:71, so track 3 gets about three seconds.
    // Noise hardly repeats itself, so a cut off by a single sample shows in the comparison, where
    // silence would hide it.
    if (!run(QStringLiteral("sox"), {QStringLiteral("-n"), QStringLiteral("-r"),
                                     QString::number(rate), QStringLiteral("-b"),
                                     QString::number(bits), QStringLiteral("-c"), QStringLiteral("2"),
                                     wav, QStringLiteral("synth"), QStringLiteral("12"),
                                     QStringLiteral("pinknoise")}))
        return {};
    // Read now, since the WAV is removed below once it has been packed, and these bytes are what
    // every track is measured against.
    samples = TestSupport::wavData(wav);
    const QString cue = m_folder.filePath(QStringLiteral("Album.cue"));
    if (kind.contains(QLatin1String("Shift-JIS"))) {
        // cueSheet() returns UTF-8, so the text is decoded first and then encoded anew. Writing
        // its bytes directly would leave the row with a UTF-8 sheet.
        QStringEncoder sjis("Shift_JIS");
        TestSupport::writeFile(cue, sjis.encode(QString::fromUtf8(
                                        cueSheet(QStringLiteral("Album.wav"),
                                                 QStringLiteral("二曲目「夜」")))));
        return wav;
    }
    if (kind.contains(QLatin1String("WAV"))) {
        TestSupport::writeFile(cue, cueSheet(QStringLiteral("Album.wav")));
        return wav;
    }
    // Carried cue sheets name the WAV the image was made from.
    TestSupport::writeFile(cue, cueSheet(QStringLiteral("Original.wav")));
    if (kind.contains(QLatin1String(".wv"))) {
        const QString wv = m_folder.filePath(QStringLiteral("Album.wv"));
        // A sheet left beside the image names Original.wav, which is not in the folder; the base
        // name Album is what the two files share.
        const bool beside = kind.contains(QLatin1String("beside"));
        // The Label tag belongs to the image and not to the cue sheet. The test looks for it in
        // the tracks to see that the image's own tags are handed on too.
        QStringList options = {QStringLiteral("-q"), QStringLiteral("-m"), QStringLiteral("-w"),
                               QStringLiteral("Label=Records")};
        // The @ makes wavpack take the tag's value from the file, so the cue sheet must exist
        // until the tool has run and can be removed only after it.
        if (!beside)
            options << QStringLiteral("-w") << QStringLiteral("Cuesheet=@") + cue;
        const bool made = run(QStringLiteral("wavpack"),
                              options + QStringList{wav, QStringLiteral("-o"), wv});
        QFile::remove(wav);
        if (!beside)
            QFile::remove(cue);
        return made ? wv : QString();
    }
    const QString flac = m_folder.filePath(QStringLiteral("Album.flac"));
    bool made = run(QStringLiteral("flac"), {QStringLiteral("-s"), wav, QStringLiteral("-o"), flac});
    // The tag holds the sheet's text as it is, while the import turns it into FLAC's binary
    // CUESHEET block. A kind with neither word, such as "96 kHz 24-bit FLAC beside", gets nothing
    // embedded and keeps its sheet as a file.
    if (kind.contains(QLatin1String("FLAC tag")))
        made = made && run(QStringLiteral("metaflac"),
                           {QStringLiteral("--set-tag-from-file=CUESHEET=") + cue, flac});
    else if (kind.contains(QLatin1String("FLAC block")))
        made = made && run(QStringLiteral("metaflac"),
                           {QStringLiteral("--import-cuesheet-from=") + cue, flac});
    // With the WAV gone, and the sheet too unless it is to lie beside, the batch can take audio
    // and indexes from the finished image alone.
    QFile::remove(wav);
    if (!kind.contains(QLatin1String("beside")))
        QFile::remove(cue);
    return made ? flac : QString();
}

void TestAlbumSplit::tracksHoldTheImageSampleForSample_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("tab");
    QTest::addColumn<bool>("flacOut");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("secondTitle");

    QTest::newRow("44.1 kHz WAV, cue sheet beside, lossless")
        << "WAV" << int(LosslessTab) << false << ".wv" << "Second";
    QTest::newRow("96 kHz 24-bit FLAC, cue sheet beside, hybrid")
        << "96 kHz 24-bit FLAC beside" << int(HybridTab) << false << ".wv" << "Second";
    // The title has to survive the decoding of the sheet to give the right file name, so a wrongly
    // guessed encoding shows as a missing track.
    QTest::newRow("Shift-JIS cue sheet beside a WAV")
        << "Shift-JIS WAV" << int(LosslessTab) << false << ".wv" << "二曲目「夜」";
    QTest::newRow("cue sheet in a .wv, re-encoded")
        << ".wv" << int(LosslessTab) << false << ".wv" << "Second";
    QTest::newRow("cue sheet in a .wv, unpacked to FLAC")
        << ".wv" << int(UnpackTab) << true << ".flac" << "Second";
    // With flacOut false the unpack format is Original, and this .wv was made from a WAV, hence
    // the .wav tracks.
    QTest::newRow("cue sheet in a .wv, unpacked to WAV")
        << ".wv" << int(UnpackTab) << false << ".wav" << "Second";
    QTest::newRow("cue sheet beside a .wv, re-encoded")
        << ".wv beside" << int(LosslessTab) << false << ".wv" << "Second";
    QTest::newRow("cue sheet in a FLAC tag")
        << "FLAC tag" << int(LosslessTab) << false << ".wv" << "Second";
    QTest::newRow("cue sheet in a FLAC block")
        << "FLAC block" << int(LosslessTab) << false << ".wv" << "Second";
}

// Makes the row's image, runs it through a batch of one, then decodes each track and compares it
// with the slice of the image between two cuts. The log and the tags are checked on the same pass.
void TestAlbumSplit::tracksHoldTheImageSampleForSample() {
    QFETCH(QString, kind);
    QFETCH(int, tab);
    QFETCH(bool, flacOut);
    QFETCH(QString, extension);
    QFETCH(QString, secondTitle);
    QByteArray samples;
    int rate = 0;
    int blockAlign = 0;
    const QString image = makeImage(kind, samples, rate, blockAlign);
    QVERIFY(!image.isEmpty());

    Batch batch;
    batch.tools = TestSupport::realTools();
    batch.settings.activeTab = ModeTab(tab);
    // Each tab has a split setting of its own; with all three on, a row need only choose the tab.
    batch.settings.splitTracks = batch.settings.hybridSplitTracks =
        batch.settings.unpackSplitTracks = true;
    // Hybrid .wv files are lossy by themselves. wvunpack picks up the .wvc beside a track, and
    // only with it can the decoded samples equal the image's.
    batch.settings.hybrid.correctionFile = true;
    batch.settings.unpackFormat = flacOut ? UnpackFormat::Flac : UnpackFormat::Original;
    batch.add({image});
    QVERIFY(batch.runToEnd());
    const QString log = batch.jobs.logText(0);
    QVERIFY2(batch.statuses() == QStringList{Status::Done}, qPrintable(log));

    // A FLAC's CUESHEET block holds no titles.
    const bool block = kind == QLatin1String("FLAC block");
    // The colon and the slash of "First: Part/One" cannot stand in a file name, and each becomes
    // an underscore.
    const QStringList names = block ? QStringList{QStringLiteral("01"), QStringLiteral("02"),
                                                  QStringLiteral("03")}
                                    : QStringList{QStringLiteral("01 - First_ Part_One"),
                                                  QStringLiteral("02 - ") + secondTitle,
                                                  QStringLiteral("03")};
    const qint64 total = samples.size() / blockAlign;
    // Cuts fall on INDEX 01, except that track 1 starts at 0 and so takes in the hidden audio
    // before its own. Track 2's pregap goes to the end of track 1. At 44100 Hz the cuts are 0, 337
    // * 588 = 198156, 671 * 588 = 394548 and 529200. Both rates divide evenly by 75, so nothing is
    // rounded.
    const QList<qint64> cuts = {0, frames(0, 4, 37) * rate / 75, frames(0, 8, 71) * rate / 75,
                                total};
    QByteArray together;
    for (int i = 0; i < 3; ++i) {
        const QString track = m_folder.filePath(names[i] + extension);
        const QByteArray audio = rawSamples(track);
        // Cuts count samples and the array holds bytes, hence blockAlign on both offset and
        // length. The end is exclusive: at 44100 Hz track 2 is 196392 samples from 198156, or
        // 785568 bytes.
        QVERIFY2(audio == samples.mid(cuts[i] * blockAlign, (cuts[i + 1] - cuts[i]) * blockAlign),
                 qPrintable(track + QLatin1Char('\n') + log));
        together += audio;
        QVERIFY2(log.contains(QStringLiteral("サンプル %1 - %2").arg(cuts[i]).arg(cuts[i + 1])),
                 qPrintable(log));
        if (extension == QLatin1String(".wav"))
            continue;
        const CarriedTags tags = readCarriedTags(track);
        // The tag holds the plain number, "1", although the file name pads it to "01".
        QCOMPARE(tags.values(QStringLiteral("TRACKNUMBER")), QStringList{QString::number(i + 1)});
        QCOMPARE(tags.values(QStringLiteral("TRACKTOTAL")), QStringList{QStringLiteral("3")});
        // The image's sheet describes the whole album, and its indexes would be wrong for a single
        // track.
        QVERIFY(tags.cueSheet.isEmpty());
        if (block)
            continue;
        QCOMPARE(tags.values(QStringLiteral("ALBUM")), QStringList{QStringLiteral("The Album")});
        // Track 2 has a PERFORMER of its own, which wins over the album's; the other two fall back
        // to "The Band".
        QCOMPARE(tags.values(QStringLiteral("ARTIST")),
                 QStringList{i == 1 ? QStringLiteral("Guest") : QStringLiteral("The Band")});
        if (kind.startsWith(QLatin1String(".wv")))
            QCOMPARE(tags.values(QStringLiteral("LABEL")), QStringList{QStringLiteral("Records")});
    }
    // The tracks joined in order give the image back, so no sample is lost or doubled at a cut.
    QCOMPARE(together, samples);
    if (tab == HybridTab)
        QVERIFY(QFileInfo::exists(m_folder.filePath(names[0] + QStringLiteral(".wvc"))));
    // Nothing but the tracks came of the image.
    for (const QString &name : QDir(m_folder.path()).entryList(QDir::Files))
        QVERIFY2(!name.contains(QLatin1String(".tagging.")) &&
                     !name.contains(QLatin1String(".splitting.")),
                 qPrintable(name));
}

void TestAlbumSplit::notSplit_data() {
    QTest::addColumn<QByteArray>("sheet");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("logged");
    QTest::addColumn<QStringList>("written");

    // The second FILE line puts track 3 in another file, so the sheet no longer describes this
    // image alone. The job still ends as Done, with the image converted whole.
    QByteArray twoFiles = cueSheet(QStringLiteral("Album.wav"));
    twoFiles.replace("  TRACK 03", "FILE \"Other.wav\" WAVE\n  TRACK 03");
    QTest::newRow("a cue sheet naming two files: one output, and why")
        << twoFiles << QString(Status::Done) << "トラックに分けません"
        << QStringList{"Album.wv"};
    // Track 3 now starts at 20 seconds, or 1500 frames, in an image of 12 seconds, or 900 frames.
    // Tracks 1 and 2 would still fit, but the empty list demands that not even they are written.
    QByteArray pastTheEnd = cueSheet(QStringLiteral("Album.wav"));
    pastTheEnd.replace("00:08:71", "00:20:00");
    QTest::newRow("an index past the end: nothing written")
        << pastTheEnd << QString(Status::Error) << "音声の終わり" << QStringList();
}

void TestAlbumSplit::notSplit() {
    QFETCH(QByteArray, sheet);
    QFETCH(QString, status);
    QFETCH(QString, logged);
    QFETCH(QStringList, written);
    const QString wav = m_folder.wav(QStringLiteral("Album.wav"), 12);
    TestSupport::writeFile(m_folder.filePath(QStringLiteral("Album.cue")), sheet);

    Batch batch;
    batch.tools = TestSupport::realTools();
    batch.settings.splitTracks = true;
    batch.add({wav});
    QVERIFY(batch.runToEnd());
    const QString log = batch.jobs.logText(0);
    QVERIFY2(batch.statuses() == QStringList{status}, qPrintable(log));
    QVERIFY2(log.contains(logged), qPrintable(log));
    // Comparing the whole list, rather than looking for one file, also catches a track written by
    // mistake beside Album.wv.
    QStringList files = QDir(m_folder.path()).entryList({QStringLiteral("*.wv")}, QDir::Files);
    QCOMPARE(files, written);
    QVERIFY(QFileInfo::exists(wav));
}

void TestAlbumSplit::breakLeavesNoTrack() {
    // Long enough to be under way in its second track when the break comes.
    const QString wav = m_folder.wav(QStringLiteral("Album.wav"), 240);
    QByteArray sheet = cueSheet(QStringLiteral("Album.wav"));
    // The new indexes give three tracks of 80 seconds each: 0 to 80, 80 to 160 and 160 to 240.
    // None of the new times matches a later search text, so the chained replacements do not
    // disturb each other.
    sheet.replace("00:04:37", "01:20:00").replace("00:04:10", "01:19:00").replace("00:08:71",
                                                                                  "02:40:00");
    TestSupport::writeFile(m_folder.filePath(QStringLiteral("Album.cue")), sheet);
    Batch batch;
    batch.tools = TestSupport::realTools();
    batch.settings.splitTracks = true;
    batch.settings.lossless.mode = LosslessMode::VeryHigh;
    // Deleting the source is switched on so that the last check means something: an interrupted
    // job must leave the image in place.
    batch.settings.lossless.deleteSource = true;
    batch.add({wav});
    // start() rather than runToEnd(), because the test has to act while the job is running.
    batch.start();
    QVERIFY(TestSupport::waitUntil(
        [&] { return batch.jobs.logText(0).contains(QStringLiteral("トラック 2:")); }, 60000));
    batch.runner.requestBreak();
    // The break is only a request, so the files may be looked at only once the batch has stopped.
    QVERIFY(TestSupport::waitUntil([&] { return !batch.running; }, 60000));
    QCOMPARE(batch.statuses(), QStringList{Status::Interrupted});
    // The trailing star also matches .wvc files and longer names with .wv inside them, but not
    // Album.wav.
    QCOMPARE(QDir(m_folder.path()).entryList({QStringLiteral("*.wv*")}, QDir::Files),
             QStringList());
    QVERIFY(QFileInfo::exists(wav));
}

void TestAlbumSplit::theRestOfABatch_data() {
    QTest::addColumn<bool>("gain");
    // wvgain writes into the tracks after they were dated.
    QTest::newRow("dated, deleted, self-extractors") << false;
    QTest::newRow("and the album's ReplayGain") << true;
}

void TestAlbumSplit::theRestOfABatch() {
    QFETCH(bool, gain);
    // Two images at once, each in its folder, with every option that follows a tool's work.
    const QDateTime imageTime = QDateTime::currentDateTime().addDays(-300);
    QStringList images;
    for (const QString &album : {QStringLiteral("A"), QStringLiteral("B")}) {
        QVERIFY(QDir(m_folder.path()).mkdir(album));
        const QString wav = m_folder.filePath(album + QStringLiteral("/Album.wav"));
        TestSupport::writeWav(wav, 12);
        TestSupport::writeFile(m_folder.filePath(album + QStringLiteral("/Album.cue")),
                               cueSheet(QStringLiteral("Album.wav")));
        // setFileTime() needs an open file. The date is set after the WAV is written, since
        // writing would renew it, and the QFile closes at the end of each turn, before the batch
        // starts.
        QFile file(wav);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(imageTime, QFileDevice::FileModificationTime));
        images << wav;
    }
    Batch batch;
    batch.tools = TestSupport::realTools();
    // Both images are called Album.wav and give tracks of the same names, so two jobs at once
    // would collide if anything were kept by file name without its folder.
    batch.settings.jobs = 2;
    batch.settings.splitTracks = true;
    batch.settings.lossless.deleteSource = true;
    batch.settings.lossless.copyTimeStamp = true;
    batch.settings.lossless.selfExtractor = true;
    batch.settings.losslessReplayGain = gain;
    batch.add(images);
    QVERIFY(batch.runToEnd(120000));
    // The extra parentheses are needed: the preprocessor would take the comma inside the braces as
    // one between macro arguments.
    QVERIFY2(batch.statuses() == (QStringList{Status::Done, Status::Done}),
             qPrintable(batch.jobs.logText(0) + batch.jobs.logText(1)));

    for (const QString &album : {QStringLiteral("A"), QStringLiteral("B")}) {
        const QDir folder(m_folder.filePath(album));
        // The image and the cue sheet that named it went, every track proven.
        QCOMPARE(folder.entryList({QStringLiteral("Album.*")}, QDir::Files), QStringList());
        const QStringList tracks = folder.entryList({QStringLiteral("*.wv")}, QDir::Files);
        QCOMPARE(tracks.size(), 3);
        QCOMPARE(folder.entryList({QStringLiteral("*.exe")}, QDir::Files).size(), 3);
        QStringList albumGains;
        for (const QString &track : tracks) {
            const QString path = folder.filePath(track);
            if (!gain) {
                // msecsTo() is signed, hence the absolute value. Two seconds of tolerance allow
                // for file systems that store times coarsely.
                QVERIFY(std::abs(QFileInfo(path).lastModified().msecsTo(imageTime)) < 2000);
                continue;
            }
            const CarriedTags tags = readCarriedTags(path);
            QCOMPARE(tags.values(QStringLiteral("REPLAYGAIN_TRACK_GAIN")).size(), 1);
            albumGains << tags.values(QStringLiteral("REPLAYGAIN_ALBUM_GAIN"));
        }
        // One album: the same album value in each track.
        if (gain) {
            // QCOMPARE leaves the function on failure, so first() below is never called on an
            // empty list. Three values overall, with three equal to the first, mean that the
            // tracks agree.
            QCOMPARE(albumGains.size(), 3);
            QCOMPARE(albumGains.count(albumGains.first()), 3);
        }
    }
}

QTEST_GUILESS_MAIN(TestAlbumSplit)
#include "tst_AlbumSplit.moc"
