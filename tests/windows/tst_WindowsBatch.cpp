// Whole batches through the window with the Windows builds of WavPack's tools, flac and the stub
// beside the test program, as Sorvane.exe finds them beside itself: lossless and hybrid (with
// its correction file) compression unpacked again byte for byte, and the same from a FLAC and back
// into one through the pipe between flac.exe and the WavPack tool, a self-extracting file made
// and run, a break of one tool and of two, an album given its ReplayGain by wvgain.exe, a FLAC's
// tags, cover and Shift-JIS cue sheet carried into WavPack and back, all on files with non-ASCII
// names; flac.exe's messages in the log with the names the ANSI code page holds, and the log's
// commands with the system's separators.
#include "CodecTools.h"
#include "JobList.h"
#include "Main.h"
#include "Platform.h"
#include "SettingsLocation.h"
#include "WavPackAudio.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "CodePage.h"
#include "TagText.h"
#include "TestSupport.h"

#include <apetag.h>
#include <flacfile.h>
#include <flacpicture.h>
#include <wavpackfile.h>
#include <xiphcomment.h>

#include <tuple>

#include <windows.h>
// Needs windows.h first.
#include <tlhelp32.h>

using TestSupport::waitUntil;

namespace {

const QString Md5Match = QStringLiteral("音声の MD5 が一致しました");

QString native(const QString &path) {
    return QDir::toNativeSeparators(path);
}

QByteArray readFile(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// flac.exe beside the program, run to its end: what it wrote to its standard output, or
// "<failed>" with how it ended and its messages.
QByteArray runFlac(const QStringList &arguments) {
    QProcess flac;
    flac.start(ToolPaths::locate(ProgramDir()).flac, arguments);
    if (flac.waitForFinished(120000) && flac.exitStatus() == QProcess::NormalExit &&
        flac.exitCode() == 0)
        return flac.readAllStandardOutput();
    return QStringLiteral("<failed: %1, exit code %2> ")
               .arg(flac.errorString())
               .arg(flac.exitCode())
               .toUtf8() +
           flac.readAllStandardError();
}

// Writes the FLAC of a WAV file's audio beside it, under its name, and removes the WAV file;
// what failed, or nothing.
QByteArray wavToFlac(const QString &base) {
    QFile wav(base + QStringLiteral(".wav"));
    const QByteArray failure =
        runFlac({QStringLiteral("-s"), QStringLiteral("-o"), native(base + QStringLiteral(".flac")),
                 native(wav.fileName())});
    if (!failure.isEmpty())
        return failure;
    return wav.remove() ? QByteArray() : "<not removed> " + wav.errorString().toUtf8();
}

// The samples of a FLAC file as flac.exe decodes them: 16-bit, little-endian, as a WAV holds
// them.
QByteArray flacSamples(const QString &path) {
    return runFlac({QStringLiteral("-d"), QStringLiteral("-c"), QStringLiteral("-s"),
                    QStringLiteral("--force-raw-format"), QStringLiteral("--endian=little"),
                    QStringLiteral("--sign=signed"), native(path)});
}

// The file names of the programs this test program started that still run.
QStringList runningChildren() {
    QStringList names;
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return {QStringLiteral("<no process list>")};
    PROCESSENTRY32W process{};
    process.dwSize = sizeof process;
    for (bool more = Process32FirstW(snapshot, &process); more;
         more = Process32NextW(snapshot, &process)) {
        if (process.th32ParentProcessID == GetCurrentProcessId())
            names << QString::fromWCharArray(process.szExeFile).toLower();
    }
    CloseHandle(snapshot);
    return names;
}

} // namespace

class TestWindowsBatch : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void compressAndUnpack_data();
    void compressAndUnpack();
    void selfExtractorMadeAndRun();
    void breakLeavesNoPartialFile_data();
    void breakLeavesNoPartialFile();
    void replayGainForAnAlbum();
    void tagsCarriedIntoWavPackAndBack();
    void albumImageSplitIntoTracks();
    void flacMessagesInTheLog_data();
    void flacMessagesInTheLog();

private:
    QPushButton *button(const char *name) const {
        return m_window->findChild<QPushButton *>(QLatin1String(name));
    }
    QString status(int row) const { return m_window->jobList()->entry(row).status.text(); }
    // Runs the window's batch over paths in the given tab with the given options.
    void runBatch(int tab, const BatchOptions &options, const QStringList &paths);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TSorvaneMain> m_window;
};

void TestWindowsBatch::initTestCase() {
    QVERIFY(inTheAskedCodePage());
    QApplication::setQuitOnLastWindowClosed(false);
    const ToolPaths tools = ToolPaths::locate(ProgramDir());
    for (const QString &tool :
         {tools.compressor, tools.unpacker, tools.selfExtractorStub, tools.flac, tools.gainer})
        QVERIFY2(QFile::exists(tool), qPrintable(tool));
}

void TestWindowsBatch::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QFile::remove(settingsFilePath());
    m_window = std::make_unique<TSorvaneMain>();
    m_window->show();
}

void TestWindowsBatch::cleanup() {
    m_window.reset();
    m_dir.reset();
    QFile::remove(settingsFilePath());
}

void TestWindowsBatch::runBatch(int tab, const BatchOptions &options, const QStringList &paths) {
    m_window->jobList()->clear();
    m_window->setBatchOptions(options);
    m_window->setActiveTab(tab);
    for (const QString &path : paths)
        m_window->jobList()->append(native(path));
    QTest::mouseClick(button("ExecButton"), Qt::LeftButton);
    QVERIFY(button("BreakButton")->isEnabled());
    QVERIFY(waitUntil([this] { return !button("BreakButton")->isEnabled(); }, 120000));
}

void TestWindowsBatch::compressAndUnpack_data() {
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("format");   // of the source, and of what unpacking writes
    QTest::addColumn<QStringList>("made"); // beside the source, besides the .wv
    for (const QString &format : {QStringLiteral("wav"), QStringLiteral("flac")}) {
        QTest::addRow("lossless, %s", qPrintable(format))
            << int(LosslessTab) << format << QStringList();
        QTest::addRow("hybrid with correction file, %s", qPrintable(format))
            << int(HybridTab) << format << QStringList{".wvc"};
    }
}

void TestWindowsBatch::compressAndUnpack() {
    QFETCH(int, tab);
    QFETCH(QString, format);
    QFETCH(QStringList, made);
    const bool flac = format == QStringLiteral("flac");
    const QString base = m_dir->filePath(QStringLiteral("曲 ó 1"));
    const QString source = base + QLatin1Char('.') + format;
    TestSupport::writeWav(base + QStringLiteral(".wav"), 2.0);
    const QByteArray samples = TestSupport::wavData(base + QStringLiteral(".wav"));
    if (flac)
        QCOMPARE(wavToFlac(base), QByteArray());
    BatchOptions options;
    options.lossless.copyTimeStamp = false;
    options.hybrid.copyTimeStamp = false;
    options.hybrid.correctionFile = true;
    options.unpackFormat = flac ? UnpackFormat::Flac : UnpackFormat::Original;
    runBatch(tab, options, {source});
    QCOMPARE(status(0), Status::Done);
    QVERIFY(QFile::exists(base + QStringLiteral(".wv")));
    for (const QString &extension : made)
        QVERIFY2(QFile::exists(base + extension), qPrintable(base + extension));
    // What flac.exe decoded into the pipe is what WavPack.exe kept.
    if (flac)
        QVERIFY2(m_window->jobList()->logText(0).contains(Md5Match),
                 qPrintable(m_window->jobList()->logText(0)));

    // Unpacked into a folder of its own (made for it), the WAV file is the same byte for byte,
    // the FLAC file holds the same samples: the hybrid file through its correction file.
    options.unpack.outputFolder = native(m_dir->filePath(QStringLiteral("戻し")));
    runBatch(UnpackTab, options, {base + QStringLiteral(".wv")});
    QCOMPARE(status(0), Status::Done);
    const QString restored = m_dir->filePath(QStringLiteral("戻し/曲 ó 1.") + format);
    if (!flac) {
        QCOMPARE(readFile(restored), readFile(source));
        return;
    }
    QVERIFY2(m_window->jobList()->logText(0).contains(Md5Match),
             qPrintable(m_window->jobList()->logText(0)));
    QCOMPARE(flacSamples(restored), samples);
}

void TestWindowsBatch::selfExtractorMadeAndRun() {
    const QString base = m_dir->filePath(QStringLiteral("自己 x"));
    TestSupport::writeWav(base + QStringLiteral(".wav"), 1.0);
    BatchOptions options;
    options.lossless.selfExtractor = true;
    runBatch(LosslessTab, options, {base + QStringLiteral(".wav")});
    QCOMPARE(status(0), Status::Done);
    const QString exe = base + QStringLiteral(".exe");
    QCOMPARE(readFile(exe), readFile(ProgramDir() + QStringLiteral("wvselfx.exe")) +
                                readFile(base + QStringLiteral(".wv")));
    QVERIFY(m_window->jobList()->logText(0).contains(native(exe)));

    // Run, it writes the WAV file beside itself; a second run does not replace it without -y.
    QFile::rename(base + QStringLiteral(".wav"), base + QStringLiteral(".orig"));
    QProcess run;
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(exe, {});
    QVERIFY(run.waitForFinished(60000));
    QCOMPARE(run.exitCode(), 0);
    QCOMPARE(readFile(base + QStringLiteral(".wav")), readFile(base + QStringLiteral(".orig")));
    run.start(exe, {});
    QVERIFY(run.waitForFinished(60000));
    QCOMPARE(run.exitCode(), 1);
    QVERIFY(QString::fromUtf8(run.readAll()).contains(QStringLiteral("already exists")));
    // With -o into a folder, under its own name.
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("外")));
    run.start(exe, {QStringLiteral("-o"), native(m_dir->filePath(QStringLiteral("外")))});
    QVERIFY(run.waitForFinished(60000));
    QCOMPARE(run.exitCode(), 0);
    QCOMPARE(readFile(m_dir->filePath(QStringLiteral("外/自己 x.wav"))),
             readFile(base + QStringLiteral(".orig")));
}

void TestWindowsBatch::breakLeavesNoPartialFile_data() {
    QTest::addColumn<QString>("format");    // of the source
    QTest::addColumn<QStringList>("tools"); // that run for it, in lower case
    QTest::newRow("WAV, WavPack.exe alone") << "wav" << QStringList{"wavpack.exe"};
    QTest::newRow("FLAC, flac.exe into WavPack.exe")
        << "flac" << QStringList{"flac.exe", "wavpack.exe"};
}

// Broken off at its first percentage, WavPack removes what it had written of the .wv file, and
// neither tool runs on.
void TestWindowsBatch::breakLeavesNoPartialFile() {
    QFETCH(QString, format);
    QFETCH(QStringList, tools);
    const QString base = m_dir->filePath(QStringLiteral("長い 曲"));
    const QString source = base + QLatin1Char('.') + format;
    TestSupport::writeWav(base + QStringLiteral(".wav"), 240.0);
    if (format == QStringLiteral("flac"))
        QCOMPARE(wavToFlac(base), QByteArray());
    BatchOptions options;
    options.lossless.mode = LosslessMode::VeryHigh;
    options.lossless.useExtraOptions = true;
    options.lossless.extraOptions = QStringLiteral("-x6");
    m_window->jobList()->clear();
    m_window->setBatchOptions(options);
    m_window->setActiveTab(LosslessTab);
    m_window->jobList()->append(native(source));
    QTest::mouseClick(button("ExecButton"), Qt::LeftButton);
    QVERIFY(waitUntil([this] { return status(0).endsWith(QLatin1Char('%')); }, 60000));
    // Under way, and flac.exe held up by the pipe that WavPack.exe reads slowly.
    for (const QString &tool : tools)
        QVERIFY2(runningChildren().contains(tool), qPrintable(tool));
    QTest::mouseClick(button("BreakButton"), Qt::LeftButton);
    QVERIFY(waitUntil([this] { return !button("BreakButton")->isEnabled(); }, 60000));
    QCOMPARE(status(0), Status::Interrupted);
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files),
             QStringList{QStringLiteral("長い 曲.") + format});
    const QStringList running = runningChildren();
    for (const QString &tool : tools)
        QVERIFY2(!running.contains(tool), qPrintable(running.join(QLatin1Char(' '))));
}

// Two files of a folder compressed two at once with ReplayGain: wvgain.exe writes the values of
// both in one album call once both are compressed; the ReplayGain tab, skipping files that have
// values, then finds the album's values there and skips it.
void TestWindowsBatch::replayGainForAnAlbum() {
    QStringList sources;
    for (const QString &name : {QStringLiteral("曲 ó 1"), QStringLiteral("曲 ó 2")}) {
        TestSupport::writeWav(m_dir->filePath(name + QStringLiteral(".wav")), 2.0, 2, 44100,
                              unsigned(sources.size() + 1));
        sources << m_dir->filePath(name + QStringLiteral(".wav"));
    }
    BatchOptions options;
    options.jobs = 2;
    options.losslessReplayGain = true;
    runBatch(LosslessTab, options, sources);
    QCOMPARE(status(0), Status::Done);
    QCOMPARE(status(1), Status::Done);
    const QString wv1 = native(m_dir->filePath(QStringLiteral("曲 ó 1.wv")));
    const QString wv2 = native(m_dir->filePath(QStringLiteral("曲 ó 2.wv")));
    for (int row = 0; row < 2; ++row) {
        const QString log = m_window->jobList()->logText(row);
        QVERIFY2(log.contains(QStringLiteral("-a")) && log.contains(wv1) && log.contains(wv2),
                 qPrintable(log));
        QVERIFY2(log.contains(QStringLiteral("4 ReplayGain values appended")), qPrintable(log));
    }

    options.gain.newFilesOnly = true;
    runBatch(ReplayGainTab, options, {wv1, wv2});
    QCOMPARE(status(0), Status::Skipped);
    QCOMPARE(status(1), Status::Skipped);
    QVERIFY2(m_window->jobList()->logText(0).contains(QStringLiteral("already present")),
             qPrintable(m_window->jobList()->logText(0)));
}

// A FLAC album image with a Shift-JIS cue sheet beside it becomes its three tracks, named by
// their Japanese titles, each holding the image's samples over exactly its range: the MD5 each
// track keeps is that of the image's samples from its INDEX 01 to the next one's.
void TestWindowsBatch::albumImageSplitIntoTracks() {
    const QString base = m_dir->filePath(QStringLiteral("アルバム ó"));
    TestSupport::writeWav(base + QStringLiteral(".wav"), 6.0);
    const QByteArray samples = TestSupport::wavData(base + QStringLiteral(".wav"));
    QCOMPARE(wavToFlac(base), QByteArray());
    const QString sheet = QStringLiteral("PERFORMER \"楽団\"\nTITLE \"冬\"\n"
                                         "FILE \"アルバム ó.wav\" WAVE\n"
                                         "  TRACK 01 AUDIO\n    TITLE \"序曲\"\n"
                                         "    INDEX 01 00:00:00\n"
                                         "  TRACK 02 AUDIO\n    TITLE \"夜: 第二\"\n"
                                         "    INDEX 00 00:01:50\n    INDEX 01 00:02:13\n"
                                         "  TRACK 03 AUDIO\n    TITLE \"終曲\"\n"
                                         "    INDEX 01 00:04:71\n");
    QFile cueFile(base + QStringLiteral(".cue"));
    QVERIFY(cueFile.open(QIODevice::WriteOnly));
    cueFile.write(inCodePage932(sheet));
    cueFile.close();

    BatchOptions options;
    options.splitTracks = true;
    runBatch(LosslessTab, options, {base + QStringLiteral(".flac")});
    const QString log = m_window->jobList()->logText(0);
    QVERIFY2(status(0) == Status::Done, qPrintable(log));
    const qint64 cuts[] = {0, (2 * 75 + 13) * 44100 / 75, (4 * 75 + 71) * 44100 / 75,
                           samples.size() / 4};
    const QStringList names = {QStringLiteral("01 - 序曲.wv"), QStringLiteral("02 - 夜_ 第二.wv"),
                               QStringLiteral("03 - 終曲.wv")};
    for (int i = 0; i < 3; ++i) {
        const QByteArray range = samples.mid(cuts[i] * 4, (cuts[i + 1] - cuts[i]) * 4);
        QCOMPARE(storedMd5Of(m_dir->filePath(names[i])).toHex(),
                 QCryptographicHash::hash(range, QCryptographicHash::Md5).toHex());
    }
    QVERIFY(!QFile::exists(base + QStringLiteral(".splitting.wv")));
}

// A FLAC with a Japanese title, two artists, a front cover without a description, a back cover
// with a Japanese one and a cue sheet beside it in Shift-JIS becomes a .wv whose APEv2 tag holds
// them all (the cue sheet as UTF-8, the covers front first under names with their extension),
// and unpacked into FLAC again gives the same fields, the covers in their order byte for byte with
// their descriptions and the size and colours of their images, and the cue sheet as its CUESHEET
// tag.
void TestWindowsBatch::tagsCarriedIntoWavPackAndBack() {
    const QString title = QStringLiteral("冬の歌 第二楽章");
    const QStringList artists = {QStringLiteral("東京交響楽団"), QStringLiteral("Анна")};
    // Long enough for its encoding to be told from its bytes, as a whole album's is.
    const QString cue = japaneseCueSheet();
    const QByteArray cover = coverPicture();
    const QByteArray backCover = indexedPicture();
    const QString backDescription = QStringLiteral("裏表紙");
    const QString base = m_dir->filePath(QStringLiteral("冬の歌 ó"));
    TestSupport::writeWav(base + QStringLiteral(".wav"), 1.0);
    QCOMPARE(wavToFlac(base), QByteArray());
    {
        TagLib::FLAC::File flac(tagFileName(base + QStringLiteral(".flac")));
        QVERIFY(flac.isValid());
        TagLib::Ogg::XiphComment *comment = flac.xiphComment(true);
        comment->addField("TITLE", tagString(title));
        for (const QString &artist : artists)
            comment->addField("ARTIST", tagString(artist), false);
        for (const auto &[type, data, description] :
             {std::tuple(TagLib::FLAC::Picture::FrontCover, cover, QString()),
              std::tuple(TagLib::FLAC::Picture::BackCover, backCover, backDescription)}) {
            auto *picture = new TagLib::FLAC::Picture;
            picture->setType(type);
            picture->setMimeType("image/png");
            picture->setDescription(tagString(description));
            picture->setData(TagLib::ByteVector(data.constData(), unsigned(data.size())));
            flac.addPicture(picture);
        }
        QVERIFY(flac.save());
    }
    QFile cueFile(base + QStringLiteral(".cue"));
    QVERIFY(cueFile.open(QIODevice::WriteOnly));
    cueFile.write(inCodePage932(cue));
    cueFile.close();

    BatchOptions options;
    runBatch(LosslessTab, options, {base + QStringLiteral(".flac")});
    QCOMPARE(status(0), Status::Done);
    const QString log = m_window->jobList()->logText(0);
    QVERIFY2(log.contains(QStringLiteral("画像 2 枚、キューシートを引き継ぎました")),
             qPrintable(log));
    QVERIFY2(log.contains(QStringLiteral("キューシート: 19 行、Shift-JIS から変換")),
             qPrintable(log));
    {
        TagLib::WavPack::File wv(tagFileName(base + QStringLiteral(".wv")));
        QVERIFY(wv.isValid() && wv.APETag());
        const TagLib::APE::ItemListMap items = wv.APETag()->itemListMap();
        QCOMPARE(fromTag(items["TITLE"].toString()), title);
        QStringList stored;
        for (const TagLib::String &artist : items["ARTIST"].values())
            stored << fromTag(artist);
        QCOMPARE(stored, artists);
        QCOMPARE(fromTag(items["CUESHEET"].toString()), cue);
        const TagLib::ByteVector front = items["COVER ART (FRONT)"].binaryData();
        QCOMPARE(QByteArray(front.data(), int(front.size())), QByteArray("cover.png", 10) + cover);
        const TagLib::ByteVector back = items["COVER ART (BACK)"].binaryData();
        QCOMPARE(QByteArray(back.data(), int(back.size())),
                 (backDescription + QStringLiteral(".png")).toUtf8() + '\0' + backCover);
    }
    // The front cover's item before the back's, as players that show the first one read them.
    const QByteArray wvBytes = readFile(base + QStringLiteral(".wv"));
    QVERIFY(wvBytes.indexOf("Cover Art (Front)") >= 0);
    QVERIFY(wvBytes.indexOf("Cover Art (Front)") < wvBytes.indexOf("Cover Art (Back)"));

    options.unpackFormat = UnpackFormat::Flac;
    options.unpack.outputFolder = native(m_dir->filePath(QStringLiteral("戻し")));
    runBatch(UnpackTab, options, {base + QStringLiteral(".wv")});
    QCOMPARE(status(0), Status::Done);
    TagLib::FLAC::File back(tagFileName(m_dir->filePath(QStringLiteral("戻し/冬の歌 ó.flac"))));
    QVERIFY(back.isValid() && back.xiphComment());
    const TagLib::Ogg::FieldListMap fields = back.xiphComment()->fieldListMap();
    QCOMPARE(fromTag(fields["TITLE"].front()), title);
    QStringList backArtists;
    for (const TagLib::String &artist : fields["ARTIST"])
        backArtists << fromTag(artist);
    QCOMPARE(backArtists, artists);
    QCOMPARE(fromTag(fields["CUESHEET"].front()), cue);
    const TagLib::List<TagLib::FLAC::Picture *> pictures = back.pictureList();
    QCOMPARE(pictures.size(), 2u);
    const auto sha1 = [](const QByteArray &data) {
        return QString::fromLatin1(
            QCryptographicHash::hash(data, QCryptographicHash::Sha1).toHex());
    };
    // Type, data, description, width, height, depth and colours, as metaflac reads them.
    const auto shown = [&sha1](const TagLib::FLAC::Picture *p) {
        return QStringLiteral("%1 %2 \"%3\" %4x%5x%6/%7")
            .arg(int(p->type()))
            .arg(sha1(QByteArray(p->data().data(), int(p->data().size()))),
                 fromTag(p->description()))
            .arg(p->width())
            .arg(p->height())
            .arg(p->colorDepth())
            .arg(p->numColors());
    };
    QCOMPARE(shown(pictures[0]), QStringLiteral("3 %1 \"\" 32x32x24/0").arg(sha1(cover)));
    QCOMPARE(shown(pictures[1]),
             QStringLiteral("4 %1 \"%2\" 20x30x24/6").arg(sha1(backCover), backDescription));
}

void TestWindowsBatch::flacMessagesInTheLog_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QList<uint>>("heldBy"); // the ANSI code pages that hold the name
    QTest::newRow("Japanese") << QStringLiteral("md5違い") << QList<uint>{932};
    QTest::newRow("Western") << QStringLiteral("md5 Café") << QList<uint>{1252};
    QTest::newRow("of no code page") << QStringLiteral("md5 ó 違い") << QList<uint>{};
}

// flac.exe names a file in its messages in the ANSI code page: a name that code page holds reads
// whole in the log, and one it cannot hold, which would come out garbled or not at all, reaches
// flac.exe as its standard input, and its messages name no file.
void TestWindowsBatch::flacMessagesInTheLog() {
    QFETCH(QString, name);
    QFETCH(QList<uint>, heldBy);
    const QString base = m_dir->filePath(name);
    const QString source = base + QStringLiteral(".flac");
    TestSupport::writeWav(base + QStringLiteral(".wav"), 1.0);
    QCOMPARE(wavToFlac(base), QByteArray());
    QByteArray damaged = readFile(source);
    const qsizetype md5 = 4 + 4 + 18; // in the stream information, the first metadata block
    damaged[md5] = char(damaged[md5] ^ 0xff);
    TestSupport::writeFile(source, damaged);
    runBatch(LosslessTab, BatchOptions(), {source});
    QCOMPARE(status(0), Status::Error);
    const QString log = m_window->jobList()->logText(0);
    const bool named = heldBy.contains(GetACP());
    const QString message = (named ? name + QStringLiteral(".flac") : QStringLiteral("-")) +
                            QStringLiteral(": ERROR, MD5 signature mismatch");
    const QStringList lines = log.split(QLatin1Char('\n'));
    QVERIFY2(lines.contains(message), qPrintable(log));
    QVERIFY2(!log.contains(QChar::ReplacementCharacter), qPrintable(log));

    // The commands, with paths in the system's form, and the source whole.
    const QStringList commands = lines.filter(QRegularExpression(QStringLiteral("^\\$ ")));
    QCOMPARE(commands.size(), 1);
    const QString &pipeline = commands.first();
    const QString flac = Platform::displayWord(native(ToolPaths::locate(ProgramDir()).flac));
    QVERIFY2(pipeline.startsWith(QStringLiteral("$ ") + flac + QLatin1Char(' ')),
             qPrintable(pipeline));
    QVERIFY2(!pipeline.contains(QLatin1Char('/')), qPrintable(pipeline));
    const QString input = (named ? QStringLiteral(" -- ") : QStringLiteral(" - < ")) +
                          Platform::displayWord(native(source)) + QStringLiteral(" | ");
    QVERIFY2(pipeline.contains(input), qPrintable(pipeline));
}

QTEST_MAIN(TestWindowsBatch)
#include "tst_WindowsBatch.moc"
