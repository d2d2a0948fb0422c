// The ReplayGain tab with the real wvgain: albums by folder and album tag, each one call whose
// values equal those of wvgain -a over exactly that album's files, read back with wvunpack -ss;
// files that have values, files wvgain refuses, and a break during an album.
#include "AudioFiles.h"
#include "BatchFixture.h"
#include "TagReading.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

namespace {

using Values = QMap<QString, QString>;

// What wvunpack -ss reads of a file's ReplayGain items.
Values gainValues(const QString &file) {
    QProcess unpack;
    unpack.start(QStringLiteral("wvunpack"), {QStringLiteral("-ss"), file});
    unpack.waitForFinished();
    Values values;
    for (const QString &line : QString::fromUtf8(unpack.readAllStandardOutput()).split('\n')) {
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        if (line.startsWith(QLatin1String("replaygain_")) && colon > 0)
            values.insert(line.first(colon), line.sliced(colon + 1).trimmed());
    }
    return values;
}

// An APEv2 tag of items (key, value, and the value size it states, -1 for the true one), with
// its footer, behind some audio bytes.
QByteArray fileEndWithTag(const QList<std::tuple<QByteArray, QByteArray, int>> &items) {
    QByteArray tag;
    for (const auto &[key, value, statedSize] : items) {
        TestSupport::putLe(tag, quint32(statedSize < 0 ? value.size() : statedSize), 4);
        TestSupport::putLe(tag, 0, 4);
        tag += key + '\0' + value;
    }
    QByteArray end = QByteArray(40, 'w') + tag + "APETAGEX";
    TestSupport::putLe(end, 2000, 4);
    TestSupport::putLe(end, quint32(tag.size() + 32), 4);
    TestSupport::putLe(end, quint32(items.size()), 4);
    TestSupport::putLe(end, 0, 4);
    return end + QByteArray(8, '\0');
}

QByteArray md5Of(const QString &file) {
    return QCryptographicHash::hash(TestSupport::fileContents(file), QCryptographicHash::Md5);
}

} // namespace

class TestReplayGain : public QObject {
    Q_OBJECT
private slots:
    void init();
    void albumTagRead_data();
    void albumTagRead();
    void albumsByFolderAndTag_data();
    void albumsByFolderAndTag();
    void filesThatHaveValues_data();
    void filesThatHaveValues();
    void refusedFiles_data();
    void refusedFiles();
    void breakDuringAlbum();
    void afterCompressing_data();
    void afterCompressing();

private:
    // A WavPack file of a sine at amplitude, with the album tag when not empty.
    QString wavPack(const QString &relativePath, double amplitude, const QString &album = {},
                    int channels = 2, double seconds = 2) const;
    // The values wvgain -a gives exactly these files, from copies of them as they are now, or
    // with the values they have cleared.
    Values albumReference(const QStringList &files, bool clearFirst = false) const;
    void prepare(Batch &batch, bool albumGain, int jobs = 2) const {
        batch.tools = TestSupport::realTools();
        batch.settings.activeTab = ReplayGainTab;
        batch.settings.gain.albumGain = albumGain;
        batch.settings.jobs = jobs;
    }

    TestSupport::InputFolder m_folder;
};

void TestReplayGain::init() {
    QVERIFY(m_folder.renew());
}

QString TestReplayGain::wavPack(const QString &relativePath, double amplitude, const QString &album,
                                int channels, double seconds) const {
    const QString wv = m_folder.filePath(relativePath);
    QDir().mkpath(QFileInfo(wv).path());
    const QString wav = QString(wv).replace(QLatin1String(".wv"), QLatin1String(".wav"));
    if (!TestSupport::runsCleanly(QStringLiteral("sox"),
                                  {QStringLiteral("-n"), QStringLiteral("-r44100"),
                                   QStringLiteral("-c%1").arg(channels), QStringLiteral("-b16"),
                                   wav, QStringLiteral("synth"), QString::number(seconds),
                                   QStringLiteral("sine"), QStringLiteral("440"),
                                   QStringLiteral("vol"), QString::number(amplitude)}) ||
        !TestSupport::runsCleanly(QStringLiteral("wavpack"),
                                  {QStringLiteral("-q"), QStringLiteral("-y"), wav}) ||
        !QFile::remove(wav))
        qFatal("cannot write %s", qPrintable(wv));
    if (!album.isEmpty() && !TestSupport::runsCleanly(QStringLiteral("wvtag"),
                                                      {QStringLiteral("-q"), QStringLiteral("-w"),
                                                       QStringLiteral("Album=") + album, wv}))
        qFatal("cannot tag %s", qPrintable(wv));
    return wv;
}

Values TestReplayGain::albumReference(const QStringList &files, bool clearFirst) const {
    const QString folder = m_folder.filePath(QStringLiteral("reference"));
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    QStringList copies{QStringLiteral("-a"), QStringLiteral("-q")};
    for (int i = 0; i < files.size(); ++i) {
        copies << folder + QStringLiteral("/%1.wv").arg(i);
        QFile::copy(files[i], copies.last());
        // wvgain reads the correction file beside a hybrid file, as it did for the original.
        QFile::copy(files[i] + QLatin1Char('c'), copies.last() + QLatin1Char('c'));
        if (clearFirst &&
            !TestSupport::runsCleanly(QStringLiteral("wvgain"),
                                      {QStringLiteral("-q"), QStringLiteral("-c"), copies.last()}))
            return {};
    }
    if (!TestSupport::runsCleanly(QStringLiteral("wvgain"), copies))
        return {};
    Values values;
    for (int i = 2; i < copies.size(); ++i) {
        const Values one = gainValues(copies[i]);
        for (auto it = one.begin(); it != one.end(); ++it)
            values.insert(QStringLiteral("%1 %2").arg(i - 2).arg(it.key()), it.value());
    }
    return values;
}

void TestReplayGain::albumTagRead_data() {
    QTest::addColumn<QByteArray>("fileEnd");
    QTest::addColumn<QString>("album");
    const QByteArray album = QStringLiteral("Äpfel").toUtf8();
    QTest::newRow("after another item")
        << fileEndWithTag({{"Artist", "X", -1}, {"Album", album, -1}}) << QStringLiteral("Äpfel");
    QTest::newRow("key in any case") << fileEndWithTag({{"ALBUM", "B", -1}}) << QStringLiteral("B");
    QTest::newRow("no album item") << fileEndWithTag({{"Albums", "B", -1}}) << QString();
    QTest::newRow("value past the tag") << fileEndWithTag({{"Album", "B", 99}}) << QString();
    QTest::newRow("no tag") << QByteArray(100, 'w') << QString();
    QByteArray tooLarge = fileEndWithTag({{"Album", "B", -1}});
    tooLarge[tooLarge.size() - 17] = '\x7f'; // the stated size's high byte: beyond the bytes
    QTest::newRow("tag larger than the file") << tooLarge << QString();
}

void TestReplayGain::albumTagRead() {
    QFETCH(QByteArray, fileEnd);
    const QString file = m_folder.filePath(QStringLiteral("tagged.wv"));
    TestSupport::writeFile(file, fileEnd);
    QTEST(albumOfWavPack(file), "album");
}

void TestReplayGain::albumsByFolderAndTag_data() {
    QTest::addColumn<int>("jobs");
    QTest::newRow("one at once") << 1;
    QTest::newRow("two at once") << 2;
}

// Two albums in one folder, told apart by their tags and listed interleaved, and one album of
// untagged files in another folder: three calls, each over exactly its album's files. The
// folder's name holds two blanks in a row, as wvgain's own padding does.
void TestReplayGain::albumsByFolderAndTag() {
    QFETCH(int, jobs);
    const QStringList one = {wavPack(QStringLiteral("A  1/one1.wv"), 0.5, QStringLiteral("One")),
                             wavPack(QStringLiteral("A  1/one2.wv"), 0.1, QStringLiteral("One"))};
    const QStringList two = {wavPack(QStringLiteral("A  1/two1.wv"), 0.05, QStringLiteral("Two")),
                             wavPack(QStringLiteral("A  1/two2.wv"), 0.2, QStringLiteral("Two"))};
    const QStringList untagged = {wavPack(QStringLiteral("B/plain1.wv"), 0.3),
                                  wavPack(QStringLiteral("B/plain2.wv"), 0.02)};
    QCOMPARE(albumOfWavPack(one[0]), QStringLiteral("One"));
    QCOMPARE(albumOfWavPack(untagged[0]), QString());
    const QList<QStringList> albums = {one, two, untagged};
    QList<Values> expected;
    for (const QStringList &album : albums)
        expected << albumReference(album);

    Batch batch;
    prepare(batch, true, jobs);
    batch.add({one[0], two[0], untagged[0], one[1], two[1], untagged[1]});
    QVERIFY(batch.runToEnd());
    QCOMPARE(batch.statuses(), QStringList(6, Status::Done));

    for (int a = 0; a < albums.size(); ++a) {
        Values got;
        for (int i = 0; i < albums[a].size(); ++i) {
            const Values one = gainValues(albums[a][i]);
            QCOMPARE(one.size(), 4);
            for (auto it = one.begin(); it != one.end(); ++it)
                got.insert(QStringLiteral("%1 %2").arg(i).arg(it.key()), it.value());
        }
        QCOMPARE(got, expected[a]);
    }
    // Grouping matters: each album's gain is its own.
    QVERIFY(expected[0].value("0 replaygain_album_gain") !=
            expected[1].value("0 replaygain_album_gain"));
    // One command per album, shown in the log of each of its entries.
    const QString command =
        QStringLiteral("$ ") +
        Command{batch.tools.gainer, {QStringLiteral("-a"), one[0], one[1]}}.displayText();
    QVERIFY2(batch.jobs.logText(0).contains(command), qPrintable(batch.jobs.logText(0)));
    QVERIFY(batch.jobs.logText(3).contains(command));
    QVERIFY(!batch.jobs.logText(1).contains(one[0]));
}

void TestReplayGain::filesThatHaveValues_data() {
    QTest::addColumn<bool>("albumGain");
    QTest::addColumn<QStringList>("expected");
    // Track gain skips the file with values alone; an album with values is skipped whole.
    QTest::newRow("track gain") << false << QStringList{Status::Skipped, Status::Done};
    QTest::newRow("album gain") << true << QStringList{Status::Skipped, Status::Skipped};
}

void TestReplayGain::filesThatHaveValues() {
    QFETCH(bool, albumGain);
    QFETCH(QStringList, expected);
    const QString tagged = wavPack(QStringLiteral("tagged.wv"), 0.4);
    const QString fresh = wavPack(QStringLiteral("fresh.wv"), 0.1);
    const QStringList before =
        albumGain ? QStringList{QStringLiteral("-a"), tagged} : QStringList{tagged};
    QVERIFY(TestSupport::runsCleanly(QStringLiteral("wvgain"), before));
    const QByteArray taggedMd5 = md5Of(tagged);

    Batch batch;
    prepare(batch, albumGain);
    batch.settings.gain.newFilesOnly = true;
    batch.add({tagged, fresh});
    QVERIFY(batch.runToEnd());
    QCOMPARE(batch.statuses(), expected);
    QCOMPARE(md5Of(tagged), taggedMd5);
    QVERIFY2(batch.tooltip(0).contains(QLatin1String("already present")),
             qPrintable(batch.tooltip(0)));
    QCOMPARE(gainValues(fresh).size(), albumGain ? 0 : 2);
    if (albumGain)
        QVERIFY2(batch.tooltip(1).startsWith(tagged + QStringLiteral(": ")),
                 qPrintable(batch.tooltip(1)));
}

void TestReplayGain::refusedFiles_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("6 channels") << "six"
                                << "can't handle multichannel files";
    QTest::newRow("damaged") << "damaged"
                             << "incorrect number of samples";
    QTest::newRow("not WavPack") << "wav"
                                 << "legacy WavPack file";
}

// A file wvgain refuses reads "エラー" with its reason: alone with track gain, the good file
// beside it done; in an album, every entry of the album, while the album of another folder goes
// on.
void TestReplayGain::refusedFiles() {
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QString bad = m_folder.filePath(QStringLiteral("A/bad.wv"));
    if (kind == QLatin1String("six")) {
        bad = wavPack(QStringLiteral("A/bad.wv"), 0.3, {}, 6);
    } else {
        const QString good = wavPack(QStringLiteral("A/bad.wv"), 0.3);
        const QByteArray whole = TestSupport::fileContents(good);
        if (kind == QLatin1String("damaged"))
            TestSupport::writeFile(bad, whole.first(whole.size() / 3));
        else
            TestSupport::writeWav(bad, 1);
    }
    const QString good = wavPack(QStringLiteral("A/good.wv"), 0.2);
    const QString other = wavPack(QStringLiteral("B/other.wv"), 0.2);
    const QByteArray badMd5 = md5Of(bad);

    for (const bool albumGain : {false, true}) {
        Batch batch;
        prepare(batch, albumGain);
        batch.add({bad, good, other});
        QVERIFY(batch.runToEnd());
        const QString goodStatus = albumGain ? Status::Error : Status::Done;
        QCOMPARE(batch.statuses(), (QStringList{Status::Error, goodStatus, Status::Done}));
        QVERIFY2(batch.tooltip(0).contains(reason), qPrintable(batch.tooltip(0)));
        if (albumGain)
            QVERIFY2(batch.tooltip(1).contains(reason), qPrintable(batch.tooltip(1)));
        QCOMPARE(md5Of(bad), badMd5);
    }
}

// A break while wvgain scans an album: every entry of the album reads "中断", the entries after it
// do not start, and every file is as it was.
void TestReplayGain::breakDuringAlbum() {
    const QStringList album = {wavPack(QStringLiteral("A/1.wv"), 0.3, {}, 2, 30),
                               wavPack(QStringLiteral("A/2.wv"), 0.2, {}, 2, 30),
                               wavPack(QStringLiteral("A/3.wv"), 0.1, {}, 2, 30)};
    const QString later = wavPack(QStringLiteral("B/later.wv"), 0.1);
    QList<QByteArray> before;
    for (const QString &file : album)
        before << md5Of(file);

    Batch batch;
    prepare(batch, true, 1);
    batch.add(album + QStringList{later});
    batch.start();
    QVERIFY(TestSupport::waitUntil(
        [&] { return batch.jobs.entry(0).status.kind() == JobStatus::Percentage; }));
    batch.runner.requestBreak();
    QVERIFY(TestSupport::waitUntil([&] { return !batch.running; }));
    QCOMPARE(batch.statuses(), (QStringList{Status::Interrupted, Status::Interrupted,
                                            Status::Interrupted, QString()}));
    for (int i = 0; i < album.size(); ++i) {
        QCOMPARE(md5Of(album[i]), before[i]);
        QVERIFY(TestSupport::runsCleanly(QStringLiteral("wvunpack"),
                                         {QStringLiteral("-q"), QStringLiteral("-v"), album[i]}));
    }
}

void TestReplayGain::afterCompressing_data() {
    QTest::addColumn<int>("tab");
    QTest::newRow("lossless") << int(LosslessTab);
    QTest::newRow("hybrid") << int(HybridTab);
}

// Compressing with ReplayGain, two at once: the new files of a folder get their values once the
// folder's last entry is compressed, in one call per album; a 6-channel file keeps its new file
// and reads "エラー" with wvgain's reason.
void TestReplayGain::afterCompressing() {
    QFETCH(int, tab);
    const auto wav = [this](const QString &relativePath, double amplitude, int channels = 2) {
        const QString wv = wavPack(relativePath, amplitude, {}, channels);
        QProcess::execute(QStringLiteral("wvunpack"),
                          {QStringLiteral("-q"), QStringLiteral("-y"), wv});
        QFile::remove(wv);
        return QString(wv).replace(QLatin1String(".wv"), QLatin1String(".wav"));
    };
    const QStringList sources = {
        wav(QStringLiteral("A/1.wv"), 0.5), wav(QStringLiteral("B/1.wv"), 0.3),
        wav(QStringLiteral("A/2.wv"), 0.05), wav(QStringLiteral("C/six.wv"), 0.3, 6),
        wav(QStringLiteral("A/3.wv"), 0.1)};
    Batch batch;
    batch.tools = TestSupport::realTools();
    batch.settings.activeTab = ModeTab(tab);
    batch.settings.jobs = 2;
    batch.settings.losslessReplayGain = tab == LosslessTab;
    batch.settings.hybridReplayGain = tab == HybridTab;
    batch.add(sources);
    QVERIFY(batch.runToEnd());
    QCOMPARE(batch.statuses(),
             (QStringList{Status::Done, Status::Done, Status::Done, Status::Error, Status::Done}));
    QVERIFY2(batch.tooltip(3).contains(QLatin1String("can't handle multichannel")),
             qPrintable(batch.tooltip(3)));
    const QString six = m_folder.filePath(QStringLiteral("C/six.wv"));
    QVERIFY(TestSupport::runsCleanly(QStringLiteral("wvunpack"),
                                     {QStringLiteral("-q"), QStringLiteral("-v"), six}));

    // Each folder's album as one wvgain -a over its new files gives it, values cleared first.
    const QList<QStringList> albums = {{m_folder.filePath(QStringLiteral("A/1.wv")),
                                        m_folder.filePath(QStringLiteral("A/2.wv")),
                                        m_folder.filePath(QStringLiteral("A/3.wv"))},
                                       {m_folder.filePath(QStringLiteral("B/1.wv"))}};
    for (const QStringList &album : albums) {
        Values got;
        for (int i = 0; i < album.size(); ++i) {
            const Values one = gainValues(album[i]);
            QCOMPARE(one.size(), 4);
            for (auto it = one.begin(); it != one.end(); ++it)
                got.insert(QStringLiteral("%1 %2").arg(i).arg(it.key()), it.value());
        }
        QCOMPARE(got, albumReference(album, true));
    }
}

QTEST_GUILESS_MAIN(TestReplayGain)
#include "tst_ReplayGain.moc"
