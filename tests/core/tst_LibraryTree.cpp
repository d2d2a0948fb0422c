// A library as people keep it, through a batch with the real tools: the tree kept below the
// output folder, covers and logs along with it, and no entry replacing what another one of the
// same batch wrote.

#include "BatchFixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTest>

using TestSupport::fileContents;

namespace {

// Every file below folder, by its path from there, sorted.
QStringList treeOf(const QString &folder) {
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
}

} // namespace

class TestLibraryTree : public QObject {
    Q_OBJECT
private slots:
    void init();
    void treeKeptWithItsCompanions_data();
    void treeKeptWithItsCompanions();
    void sameBatchNeverReplacesItself_data();
    void sameBatchNeverReplacesItself();

private:
    // The library below m_music's parent: two albums whose tracks share names, one folder of
    // awkward names, covers, logs, a booklet, a cue sheet of a track and one of the album, and a
    // folder of scans without audio.
    void writeLibrary();
    QStringList tracks() const;

    TestSupport::InputFolder m_folder;
    QString m_music;
    QString m_out;
};

void TestLibraryTree::init() {
    QVERIFY(m_folder.renew());
    m_music = m_folder.filePath(QStringLiteral("Music"));
    m_out = m_folder.filePath(QStringLiteral("out"));
    writeLibrary();
}

void TestLibraryTree::writeLibrary() {
    const auto file = [this](const QString &path, const QByteArray &bytes) {
        QVERIFY(QDir().mkpath(QFileInfo(m_music + u'/' + path).absolutePath()));
        TestSupport::writeFile(m_music + u'/' + path, bytes);
    };
    for (const QString &track : tracks()) {
        QVERIFY(QDir().mkpath(QFileInfo(track).absolutePath()));
        TestSupport::writeWav(track, 0.3);
    }
    file(QStringLiteral("Artist A/Album 1/cover.jpg"), "front of album 1");
    file(QStringLiteral("Artist A/Album 1/rip.log"), "ripped");
    file(QStringLiteral("Artist A/Album 1/Scans/back.jpg"), "back of album 1");
    file(QStringLiteral("Artist A/Album 1/01 Title.cue"),
         "FILE \"01 Title.wav\" WAVE\r\n  TRACK 01 AUDIO\r\n    INDEX 01 00:00:00\r\n");
    file(QStringLiteral("Artist A/Album 1/album.cue"),
         "FILE \"Album 1.wav\" WAVE\r\n  TRACK 01 AUDIO\r\n    INDEX 01 00:00:00\r\n");
    file(QStringLiteral("Artist B/Album 2/folder.jpg"), "front of album 2");
    file(QStringLiteral("Artist B/Album 2/booklet.pdf"), "%PDF booklet");
    file(QStringLiteral("Artist B/Album 2/notes.txt"), "notes");
}

QStringList TestLibraryTree::tracks() const {
    return {m_music + QStringLiteral("/Artist A/Album 1/01 Title.wav"),
            m_music + QStringLiteral("/Artist A/Album 1/02 Song.wav"),
            m_music + QStringLiteral("/Artist B/Album 2/01 Title.wav"),
            m_music + QStringLiteral("/Artist B/Album 2/Disc \"2\" $x/01 Title.wav"),
            m_music + QStringLiteral("/日本語 'の' フォルダ/-01 曲.wav")};
}

void TestLibraryTree::treeKeptWithItsCompanions_data() {
    QTest::addColumn<int>("tab");
    QTest::addColumn<QStringList>("outputs"); // what each track gives beside the .wv
    QTest::newRow("lossless") << int(LosslessTab) << QStringList{".wv"};
    QTest::newRow("hybrid, with correction files") << int(HybridTab) << QStringList{".wv", ".wvc"};
}

void TestLibraryTree::treeKeptWithItsCompanions() {
    QFETCH(int, tab);
    QFETCH(QStringList, outputs);
    const QStringList before = treeOf(m_music);
    Batch batch;
    batch.tools = TestSupport::realTools();
    batch.settings.activeTab = ModeTab(tab);
    batch.settings.lossless.outputFolder = m_out;
    batch.settings.hybrid.outputFolder = m_out;
    batch.settings.keepFolders = true;
    batch.settings.companions = true;
    batch.jobs.append(tracks(), m_music);
    QVERIFY(batch.runToEnd());
    QCOMPARE(batch.statuses(), QStringList(tracks().size(), Status::Done));

    // Every track in its place below the output folder, the dropped folder's own name first;
    // the companions once each, the cue sheet embedded into "01 Title" left out; the scans,
    // which hold no audio, along with their album.
    QStringList expected{
        "Music/Artist A/Album 1/cover.jpg",      "Music/Artist A/Album 1/rip.log",
        "Music/Artist A/Album 1/Scans/back.jpg", "Music/Artist A/Album 1/album.cue",
        "Music/Artist B/Album 2/folder.jpg",     "Music/Artist B/Album 2/booklet.pdf",
        "Music/Artist B/Album 2/notes.txt"};
    for (const QString &track : tracks()) {
        const QString kept = QStringLiteral("Music/") + QDir(m_music).relativeFilePath(track);
        for (const QString &extension : outputs)
            expected << kept.chopped(4) + extension;
    }
    expected.sort();
    QCOMPARE(treeOf(m_out), expected);
    QCOMPARE(fileContents(m_out + QStringLiteral("/Music/Artist A/Album 1/Scans/back.jpg")),
             QByteArray("back of album 1"));
    // Nothing beside the sources, and each copy named in the log of its folder's first entry.
    QCOMPARE(treeOf(m_music), before);
    QVERIFY2(batch.jobs.logText(0).contains(
                 QStringLiteral("写しました: %1/Music/Artist A/Album 1/cover.jpg").arg(m_out)),
             qPrintable(batch.jobs.logText(0)));
    QVERIFY(!batch.jobs.logText(1).contains(QStringLiteral("写しました")));
}

void TestLibraryTree::sameBatchNeverReplacesItself_data() {
    QTest::addColumn<int>("existing");
    QTest::addColumn<QStringList>("statuses");
    QTest::addColumn<QStringList>("written");
    const QString done = Status::Done, skipped = Status::Skipped;
    // Three tracks named "01 Title" into one folder, and the other two.
    QTest::newRow("上書きする") << int(ExistingFiles::Replace)
                                << QStringList{done, done, skipped, skipped, done}
                                << QStringList{"-01 曲.wv", "01 Title.wv", "02 Song.wv"};
    QTest::newRow("スキップする") << int(ExistingFiles::Skip)
                                  << QStringList{done, done, skipped, skipped, done}
                                  << QStringList{"-01 曲.wv", "01 Title.wv", "02 Song.wv"};
    QTest::newRow("両方残す") << int(ExistingFiles::KeepBoth)
                              << QStringList{done, done, done, done, done}
                              << QStringList{"-01 曲.wv", "01 Title (2).wv", "01 Title (3).wv",
                                             "01 Title.wv", "02 Song.wv"};
}

void TestLibraryTree::sameBatchNeverReplacesItself() {
    QFETCH(int, existing);
    QFETCH(QStringList, statuses);
    QFETCH(QStringList, written);
    Batch batch;
    batch.tools = TestSupport::realTools();
    batch.settings.lossless.outputFolder = m_out;
    batch.settings.existing = ExistingFiles(existing);
    batch.jobs.append(tracks(), m_music);
    QVERIFY(batch.runToEnd());
    QCOMPARE(batch.statuses(), statuses);
    QCOMPARE(treeOf(m_out), written);
    if (existing == int(ExistingFiles::KeepBoth))
        return;
    // The tooltip names the entry that wrote the file, and how to keep both.
    QCOMPARE(batch.tooltip(2),
             QStringLiteral("このバッチの項目 %1 が書いたファイルです: %2/01 Title.wv "
                            "(「フォルダ構成を保つ」で別々に残せます)")
                 .arg(tracks().first(), QDir::toNativeSeparators(m_out)));
}

QTEST_GUILESS_MAIN(TestLibraryTree)
#include "tst_LibraryTree.moc"
