/*
 * Checks that the window's settings survive the way into an INI file and back, and that damaged
 * values and failing writes do no harm. changedSettings() and changedFile describe the same state,
 * once as a struct and once as bytes, so a save is compared with the bytes and a load with the
 * struct. The range tests go the other way: they write a few keys by hand and look at what load
 * makes of them. The tests share one temporary folder but use different file names in it, so none
 * depends on another having run.
 */
#include "SettingsFile.h"
#include "SettingsLocation.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

using TestSupport::fileContents;
using TestSupport::writeFile;

namespace {

// Everything differs from a first start, with text that only survives in quotes.
WindowSettings changedSettings() {
    // A new setting needs a value here that differs from its default, a line in changedFile at the
    // place where save writes it, and a check in the test of the defaults. With the default value,
    // a key that is never read would go unnoticed.
    WindowSettings s;
    s.height = 700;
    s.width = 800;
    s.top = 30;
    // Negative, as for a window on a screen to the left of the main one. The sign has to survive
    // as "Left=-1200".
    s.left = -1200;
    s.activeTab = UnpackTab;
    s.columnWidths = {200, 180, 90};
    // Goes into the file as Style=1, a key whose name does not hint at this field.
    s.stayOnTop = true;
    s.lossless.mode = 3;
    s.lossless.useExtraOptions = true;
    // The spaces at both ends are the point: the file holds Edit1.Text=" -x6 " with quotes around
    // them, and load has to give back the spaces without the quotes.
    s.lossless.extraOptions = QStringLiteral(" -x6 ");
    s.lossless.deleteSource = true;
    s.lossless.selfExtractor = true;
    s.lossless.copyTimeStamp = false;
    s.lossless.runMinimized = false;
    s.lossless.rawMode = true;
    s.lossless.outputFolder = QStringLiteral("/home/ユーザー/出力 先/");
    s.hybrid.bitRate = QStringLiteral(" 320 ");
    s.hybrid.quality = HybridQuality::Normal;
    s.hybrid.useExtraOptions = false;
    // A first start has "-x3 -m" here, so this shows that an emptied text is stored as "" and read
    // back as empty, not replaced by the default.
    s.hybrid.extraOptions.clear();
    s.hybrid.correctionFile = false;
    s.hybrid.selfExtractor = true;
    s.hybrid.deleteSource = true;
    s.hybrid.copyTimeStamp = false;
    s.hybrid.runMinimized = false;
    // Contains quotes itself and ends with one, so the file shows two in a row: "-o "/tmp/a b/"".
    // Inner quotes are not escaped; reading must take off just the outermost pair.
    s.hybrid.outputFolder = QStringLiteral("-o \"/tmp/a b/\"");
    s.unpack.useExtraOptions = true;
    s.unpack.extraOptions = QStringLiteral("  -m  ");
    s.unpack.verifyOnly = true;
    s.unpack.deleteSource = true;
    s.unpack.copyTimeStamp = false;
    s.unpack.runMinimized = false;
    s.unpack.outputFolder = QStringLiteral("日本語");
    s.jobs = 3;
    s.existing = ExistingFiles::KeepBoth;
    s.unpackFormat = UnpackFormat::Flac;
    s.subfolders = true;
    s.keepFolders = true;
    s.companions = true;
    s.gain.albumGain = false;
    s.gain.newFilesOnly = true;
    s.gain.useExtraOptions = true;
    s.gain.extraOptions = QStringLiteral(" -i ");
    s.losslessReplayGain = true;
    s.hybridReplayGain = true;
    s.splitTracks = true;
    s.hybridSplitTracks = true;
    s.unpackSplitTracks = true;
    s.addFilesFolder = QStringLiteral("/home/ユーザー/音楽 \"A\"");
    s.browseFolder = QStringLiteral("/home/ユーザー/出力 先/");
    s.pixelsPerInch = 144;
    s.addFolderFolder = QStringLiteral("/home/ユーザー/音楽/Album \"B\"/");
    return s;
}

// The file changedSettings() makes, keys in the order they are written.
const QByteArray changedFile = "[Main]\n"
                               "Height=700\n"
                               "Width=800\n"
                               "Top=30\n"
                               "Left=-1200\n"
                               "ActivePageIndex=2\n"
                               "Style=1\n"
                               "RadioGroup1.ItemIndex=3\n"
                               "CheckBox1.Checked=1\n"
                               "Edit1.Text=\" -x6 \"\n"
                               "CheckBox2.Checked=1\n"
                               "CheckBox3.Checked=1\n"
                               "CheckBox4.Checked=0\n"
                               "CheckBox5.Checked=0\n"
                               "CheckBox6.Checked=1\n"
                               "Edit2.Text=\"/home/ユーザー/出力 先/\"\n"
                               "Edit3.Text=\" 320 \"\n"
                               "RadioButton1=1\n"
                               "CheckBox8.Checked=0\n"
                               "Edit4.Text=\"\"\n"
                               "CheckBox9=0\n"
                               "CheckBox10=1\n"
                               "CheckBox11=1\n"
                               "CheckBox12=0\n"
                               "CheckBox13=0\n"
                               "Edit5.Text=\"-o \"/tmp/a b/\"\"\n"
                               "CheckBox14=1\n"
                               "Edit6.Text=\"  -m  \"\n"
                               "CheckBox15=1\n"
                               "CheckBox16=1\n"
                               "CheckBox17=0\n"
                               "CheckBox18=0\n"
                               "Edit7.Text=\"日本語\"\n"
                               "Jobs=3\n"
                               "Existing=2\n"
                               "UnpackFormat=1\n"
                               "Subfolders=1\n"
                               "KeepFolders=1\n"
                               "Companions=1\n"
                               "AlbumGain=0\n"
                               "NewFilesOnly=1\n"
                               "GainExtraOptions=1\n"
                               "GainExtraOptions.Text=\" -i \"\n"
                               "ReplayGain=1\n"
                               "HybridReplayGain=1\n"
                               "SplitTracks=1\n"
                               "HybridSplitTracks=1\n"
                               "UnpackSplitTracks=1\n"
                               "AddFilesFolder=\"/home/ユーザー/音楽 \"A\"\"\n"
                               "OutputFolderBrowseFolder=\"/home/ユーザー/出力 先/\"\n"
                               "PixelsPerInch=144\n"
                               "AddFolderFolder=\"/home/ユーザー/音楽/Album \"B\"/\"\n"
                               "[Columns]\n"
                               "Width0=200\n"
                               "Width1=180\n"
                               "Width2=90\n";

// Lets root fail a write too: no file may grow past the limit while it is in force.
class FileSizeLimit {
public:
    // Going past the limit raises SIGXFSZ, which would end the test program by default. With the
    // signal ignored, the write fails with an error instead, and that error is what save has to
    // handle. The limit holds for the whole process, so an object of this class should live no
    // longer than the write under test.
    explicit FileSizeLimit(rlim_t bytes) {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_previous);
        // Lowers the soft limit and leaves the hard one as it was, since a process without
        // privileges could not raise a lowered hard limit again in the destructor.
        const rlimit limit{bytes, m_previous.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // The old limit comes back before the signal gets its default action, so there is no moment in
    // which a large write could end the process.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, SIG_DFL);
    }

private:
    // Filled by getrlimit in the constructor, which has to happen before the lower limit is set,
    // or the destructor would restore the wrong one.
    rlimit m_previous{};
};

} // namespace

class TestSettingsFile : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void noFileGivesTheDefaultsOfAFirstStart() {
        // The file is never created, so all values below come from load's defaults. A missing file
        // is not an error.
        const WindowSettings s = SettingsFile::load(m_dir.filePath(QStringLiteral("none.ini")));
        QCOMPARE(s.height, 626);
        QCOMPARE(s.width, 545);
        // No value means that no position is stored, which differs from a stored 0, the edge of
        // the screen.
        QCOMPARE(s.top, std::nullopt);
        QCOMPARE(s.left, std::nullopt);
        QCOMPARE(s.activeTab, LosslessTab);
        QCOMPARE(s.columnWidths, (std::array<int, 3>{160, 140, 65}));
        QCOMPARE(s.stayOnTop, false);
        QCOMPARE(s.lossless.mode, 1);
        QCOMPARE(s.lossless.useExtraOptions, false);
        QCOMPARE(s.lossless.extraOptions, QString());
        QCOMPARE(s.lossless.deleteSource, false);
        QCOMPARE(s.lossless.selfExtractor, false);
        QCOMPARE(s.lossless.copyTimeStamp, true);
        QCOMPARE(s.lossless.runMinimized, true);
        QCOMPARE(s.lossless.rawMode, false);
        QCOMPARE(s.lossless.outputFolder, QString());
        QCOMPARE(s.hybrid.bitRate, QStringLiteral("256"));
        QCOMPARE(s.hybrid.quality, HybridQuality::High);
        QCOMPARE(s.hybrid.useExtraOptions, true);
        QCOMPARE(s.hybrid.extraOptions, QStringLiteral("-x3 -m"));
        QCOMPARE(s.hybrid.correctionFile, true);
        QCOMPARE(s.hybrid.selfExtractor, false);
        QCOMPARE(s.hybrid.deleteSource, false);
        QCOMPARE(s.hybrid.copyTimeStamp, true);
        QCOMPARE(s.hybrid.runMinimized, true);
        QCOMPARE(s.hybrid.outputFolder, QString());
        QCOMPARE(s.unpack.useExtraOptions, false);
        QCOMPARE(s.unpack.extraOptions, QString());
        QCOMPARE(s.unpack.verifyOnly, false);
        QCOMPARE(s.unpack.deleteSource, false);
        QCOMPARE(s.unpack.copyTimeStamp, true);
        QCOMPARE(s.unpack.runMinimized, true);
        QCOMPARE(s.unpack.outputFolder, QString());
        QCOMPARE(s.jobs, 1);
        QCOMPARE(s.existing, ExistingFiles::Replace);
        QCOMPARE(s.unpackFormat, UnpackFormat::Original);
        QCOMPARE(s.subfolders, false);
        QCOMPARE(s.keepFolders, false);
        QCOMPARE(s.companions, false);
        QCOMPARE(s.gain.albumGain, true);
        QCOMPARE(s.gain.newFilesOnly, false);
        QCOMPARE(s.gain.useExtraOptions, false);
        QCOMPARE(s.gain.extraOptions, QString());
        QCOMPARE(s.losslessReplayGain, false);
        QCOMPARE(s.hybridReplayGain, false);
        QCOMPARE(s.splitTracks, false);
        QCOMPARE(s.hybridSplitTracks, false);
        QCOMPARE(s.unpackSplitTracks, false);
        QCOMPARE(s.addFilesFolder, QString());
        QCOMPARE(s.browseFolder, QString());
        QCOMPARE(s.pixelsPerInch, 96);
        QCOMPARE(s.addFolderFolder, QString());
    }

    void everyKeyRoundTripsThroughTheFile() {
        // Neither "round" nor "trip" exists yet, so this also shows that save makes the missing
        // folders.
        const QString path = m_dir.filePath(QStringLiteral("round/trip/sorvane.ini"));
        QCOMPARE(SettingsFile::save(path, changedSettings()), std::nullopt);
        // Compares bytes, so the order of the keys, the line ends and the UTF-8 text are fixed as
        // well. The load after it would not notice a change in those.
        QCOMPARE(fileContents(path), changedFile);
        QVERIFY(SettingsFile::load(path) == changedSettings());
    }

    // The three keys treat numbers outside their range differently, while text that is no number
    // gives the default in each of them. The rows pair the values to save runs; the keys do not
    // affect each other.
    void loadBringsIndicesIntoRange_data() {
        QTest::addColumn<QByteArray>("page");
        QTest::addColumn<QByteArray>("mode");
        QTest::addColumn<QByteArray>("quality");
        QTest::addColumn<int>("expectedPage");
        QTest::addColumn<int>("expectedMode");
        QTest::addColumn<int>("expectedQuality");
        QTest::newRow("in range") << QByteArray("2") << QByteArray("0") << QByteArray("1") << 2 << 0
                                  << int(HybridQuality::Normal);
        // Three ways to write a hexadecimal number are accepted: a leading $, 0x or x.
        QTest::newRow("hexadecimal") << QByteArray("$1") << QByteArray("0x2") << QByteArray("x3")
                                     << 1 << 2 << int(HybridQuality::VeryHigh);
        QTest::newRow("ReplayGain page") << QByteArray("3") << QByteArray("1") << QByteArray("1")
                                         << 3 << 1 << int(HybridQuality::Normal);
        // Page 4 is past the last page, 3, and falls back to page 0. Mode 7 is cut down to the
        // highest mode, 3. Quality 4 matches no button, which gives None and not the default.
        QTest::newRow("above") << QByteArray("4") << QByteArray("7") << QByteArray("4") << 0 << 3
                               << int(HybridQuality::None);
        // Mode -5 is raised to -1, the value for no chosen mode, while page -1 goes to 0.
        QTest::newRow("below") << QByteArray("-1") << QByteArray("-5") << QByteArray("0") << 0 << -1
                               << int(HybridQuality::None);
        QTest::newRow("no mode") << QByteArray("1") << QByteArray("-1") << QByteArray("2") << 1
                                 << -1 << int(HybridQuality::High);
        // Not the same as out of range: the empty mode gives the default 1, and "3 " with its
        // trailing space is no number, so the quality is the default High and not VeryHigh.
        QTest::newRow("unparsable") << QByteArray("one") << QByteArray("") << QByteArray("\"3 \"")
                                    << 0 << 1 << int(HybridQuality::High);
    }

    void loadBringsIndicesIntoRange() {
        QFETCH(QByteArray, page);
        QFETCH(QByteArray, mode);
        QFETCH(QByteArray, quality);
        const QString path = m_dir.filePath(QStringLiteral("indices.ini"));
        writeFile(path, "[Main]\nActivePageIndex=" + page + "\nRadioGroup1.ItemIndex=" + mode +
                            "\nRadioButton1=" + quality + "\n");
        const WindowSettings s = SettingsFile::load(path);
        QTEST(int(s.activeTab), "expectedPage");
        QTEST(s.lossless.mode, "expectedMode");
        QTEST(s.hybrid.quality, "expectedQuality");
    }

    // Unlike the mode above, a number outside 1 to 16 is not moved to the nearest end: 17 gives 1,
    // not 16.
    void jobsReadAsAnIntegerWithinItsRange_data() {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<int>("expected");
        QTest::newRow("lowest") << QByteArray("1") << 1;
        QTest::newRow("highest") << QByteArray("16") << 16;
        QTest::newRow("hexadecimal, leading spaces") << QByteArray("  $a") << 10;
        QTest::newRow("signed") << QByteArray("+4") << 4;
        QTest::newRow("above") << QByteArray("17") << 1;
        QTest::newRow("zero") << QByteArray("0") << 1;
        QTest::newRow("negative") << QByteArray("-2") << 1;
        // The quotes keep the space in the value. Spaces before a number are accepted, as in "
        // $a", but one after it makes the value unreadable.
        QTest::newRow("trailing space") << QByteArray("\"4 \"") << 1;
        // This is 2^32 + 4. Cut to 32 bits it would become 4, a valid count, so the expected 1
        // shows that the value is refused and not wrapped.
        QTest::newRow("out of 32 bits") << QByteArray("4294967300") << 1;
        QTest::newRow("empty") << QByteArray("") << 1;
    }

    void jobsReadAsAnIntegerWithinItsRange() {
        QFETCH(QByteArray, value);
        const QString path = m_dir.filePath(QStringLiteral("jobs.ini"));
        writeFile(path, "[Main]\nJobs=" + value + "\n");
        QTEST(SettingsFile::load(path).jobs, "expected");
    }

    // The combo boxes' choices: an item's index, anything else the first item.
    void choiceReadAsAnIntegerWithinItsItems_data() {
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<int>("expected");
        // Existing has three items and UnpackFormat two, so the same 2 is valid for the first key
        // and too high for the second.
        const QByteArray existing = "Existing";
        QTest::newRow("replace") << existing << QByteArray("0") << 0;
        QTest::newRow("skip") << existing << QByteArray("1") << 1;
        QTest::newRow("keep both, hexadecimal, leading spaces")
            << existing << QByteArray("  $2") << 2;
        QTest::newRow("signed") << existing << QByteArray("+1") << 1;
        QTest::newRow("above") << existing << QByteArray("3") << 0;
        QTest::newRow("negative") << existing << QByteArray("-1") << 0;
        QTest::newRow("quoted") << existing << QByteArray("\"2\"") << 2;
        QTest::newRow("trailing space") << existing << QByteArray("\"2 \"") << 0;
        // This is 2^32 + 1, which would wrap to 1, the item for skipping, if the upper bits were
        // dropped.
        QTest::newRow("out of 32 bits") << existing << QByteArray("4294967297") << 0;
        QTest::newRow("a word") << existing << QByteArray("skip") << 0;
        const QByteArray format = "UnpackFormat";
        QTest::newRow("original format") << format << QByteArray("0") << 0;
        QTest::newRow("FLAC") << format << QByteArray("1") << 1;
        QTest::newRow("format above") << format << QByteArray("2") << 0;
        QTest::newRow("format negative") << format << QByteArray("-1") << 0;
        QTest::newRow("format as a word") << format << QByteArray("flac") << 0;
        QTest::newRow("format empty") << format << QByteArray("") << 0;
    }

    void choiceReadAsAnIntegerWithinItsItems() {
        QFETCH(QByteArray, key);
        QFETCH(QByteArray, value);
        const QString path = m_dir.filePath(QStringLiteral("choice.ini"));
        writeFile(path, "[Main]\nJobs=2\n" + key + "=" + value + "\n");
        const WindowSettings s = SettingsFile::load(path);
        const bool isExisting = key == "Existing";
        // One test body serves both keys, so the row's key decides which field is compared with
        // the expected index.
        QTEST(isExisting ? int(s.existing) : int(s.unpackFormat), "expected");
        // The other choice is not read from this key.
        QCOMPARE(isExisting ? int(s.unpackFormat) : int(s.existing), 0);
    }

    // A file without the key was written with the size in device-independent pixels.
    void pixelsPerInchReadAsAPositiveInteger_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<int>("expected");
        QTest::newRow("150 %") << QByteArray("PixelsPerInch=144") << 144;
        // Another key takes the line's place, so the file is otherwise complete and PixelsPerInch
        // is really absent. 96 then stands for a size that was not scaled.
        QTest::newRow("no key") << QByteArray("Existing=1") << 96;
        QTest::newRow("zero") << QByteArray("PixelsPerInch=0") << 96;
        QTest::newRow("negative") << QByteArray("PixelsPerInch=-144") << 96;
        QTest::newRow("a word") << QByteArray("PixelsPerInch=high") << 96;
    }

    void pixelsPerInchReadAsAPositiveInteger() {
        QFETCH(QByteArray, line);
        const QString path = m_dir.filePath(QStringLiteral("scale.ini"));
        // This is the first start's size at 150 %: 626 * 1.5 = 939 and 545 * 1.5 = 817.5, rounded
        // to 818. The check at the end shows that load hands the size out as stored, whatever the
        // resolution says; any conversion is left to the caller.
        writeFile(path, "[Main]\nHeight=939\nWidth=818\n" + line + "\n");
        const WindowSettings s = SettingsFile::load(path);
        QTEST(s.pixelsPerInch, "expected");
        QCOMPARE(QSize(s.width, s.height), QSize(818, 939));
    }

    void noCheckedQualityButtonLeavesTheFileValue() {
        const QString path = m_dir.filePath(QStringLiteral("quality.ini"));
        // The key is in lower case on purpose: load finds it regardless of case, and save must not
        // add a second line in its own spelling.
        writeFile(path, "[Main]\nradiobutton1=3\n");
        WindowSettings s;
        // None means that no button is checked, so save has no value to write for this key and
        // leaves the line as it is. The 3 in the file is then read as VeryHigh.
        s.hybrid.quality = HybridQuality::None;
        QCOMPARE(SettingsFile::save(path, s), std::nullopt);
        const QByteArray content = fileContents(path);
        QCOMPARE(content.count("radiobutton1=3\n"), 1);
        QVERIFY(!content.contains("RadioButton1"));
        QCOMPARE(SettingsFile::load(path).hybrid.quality, HybridQuality::VeryHigh);
    }

    // Each way fails for root too, since the tests run as root.
    void unwritableFileGivesTheMessageAndKeepsTheOldFile_data() {
        QTest::addColumn<QString>("obstacle");
        QTest::newRow("folder is a file") << QStringLiteral("folder is a file");
        QTest::newRow("file is a folder") << QStringLiteral("file is a folder");
        QTest::newRow("disk refuses the bytes") << QStringLiteral("disk refuses the bytes");
    }

    void unwritableFileGivesTheMessageAndKeepsTheOldFile() {
        // Each obstacle sets two paths: path, where save is told to write, and oldFile, whose
        // content must be the same afterwards. They are one and the same file just in the last
        // case.
        QFETCH(QString, obstacle);
        QTemporaryDir dir;
        const QByteArray oldContent = "[Main]\nHeight=1\n; mine\n";
        QString path;
        QString oldFile;
        std::optional<FileSizeLimit> limit;
        if (obstacle == QLatin1String("folder is a file")) {
            // The settings file would have to lie below a plain file, so its folder cannot be
            // made.
            oldFile = dir.filePath(QStringLiteral("plain"));
            path = oldFile + QStringLiteral("/sorvane.ini");
        } else if (obstacle == QLatin1String("file is a folder")) {
            // A folder takes the place of the settings file. The file inside keeps it from being
            // empty, so it can't simply be replaced by a rename, and its content shows that
            // nothing was cleared away.
            path = dir.filePath(QStringLiteral("sorvane.ini"));
            QVERIFY(QDir().mkpath(path));
            oldFile = path + QStringLiteral("/inside");
        } else {
            path = oldFile = dir.filePath(QStringLiteral("sorvane.ini"));
        }
        writeFile(oldFile, oldContent);
        // Set after the old file is written, to its exact size of 23 bytes. The new content is far
        // longer, so the write starts and then fails part of the way, as on a full disk.
        if (obstacle == QLatin1String("disk refuses the bytes"))
            limit.emplace(oldContent.size());
        // Compared again after the save, to show that a failed attempt leaves no additional
        // visible entry, such as a half-written file, beside the old one.
        const QStringList entriesBefore = QDir(dir.path()).entryList(QDir::AllEntries);

        const std::optional<QString> error = SettingsFile::save(path, changedSettings());
        // Has to come before the comparisons, since the limit would also hit the test's own output
        // if that goes to a file.
        limit.reset();

        QCOMPARE(error, path + QStringLiteral(" に書き込めません"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries), entriesBefore);
        QCOMPARE(fileContents(oldFile), oldContent);
    }

    void saveKeepsForeignSectionsAndComments() {
        const QString path = m_dir.filePath(QStringLiteral("foreign.ini"));
        // Height is changed where it stands, and the keys missing from [Main] follow it, ahead of
        // the comment that closes the section. [Columns] does not exist yet and is added at the
        // end. The expected text is therefore changedFile, split at "[Columns]" with the comment
        // in between.
        writeFile(path, "; written by hand\n[Tools]\nEncoder=lame\n\n[Main]\nHeight=1\n"
                        "; a note after the last key\n");
        QCOMPARE(SettingsFile::save(path, changedSettings()), std::nullopt);
        QCOMPARE(fileContents(path), "; written by hand\n[Tools]\nEncoder=lame\n\n" +
                                         changedFile.left(changedFile.indexOf("[Columns]")) +
                                         "; a note after the last key\n" +
                                         changedFile.mid(changedFile.indexOf("[Columns]")));
    }

    void fileLivesInTheUserConfigurationFolder() {
        const QString configHome = m_dir.filePath(QStringLiteral("config"));
        // Points the user's configuration folder into the temporary one, so that the real settings
        // are not overwritten. It must be set before settingsFilePath() is called, and it stays
        // set for the rest of the process.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(configHome));
        const QString path = settingsFilePath();
        QCOMPARE(path, configHome + QStringLiteral("/sorvane/sorvane.ini"));
        QCOMPARE(SettingsFile::save(path, changedSettings()), std::nullopt);
        QCOMPARE(SettingsFile::load(path).height, 700);
    }
};

// Runs without a graphical application, so the tests need no display. As the class is declared in
// this source, its moc output has to be included below.
QTEST_GUILESS_MAIN(TestSettingsFile)
#include "tst_SettingsFile.moc"
