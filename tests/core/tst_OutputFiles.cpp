// The files an entry writes, named before it starts: the name wvunpack gives a restored file,
// the numbered names of "keep both", the user's own outputs, and the plan for each choice.
#include "AudioFiles.h"
#include "Modes.h"
#include "OutputFiles.h"
#include "RestoredExtension.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include "TestSupport.h"

Q_DECLARE_METATYPE(ExistingFiles)
Q_DECLARE_METATYPE(OutputPlan::Action)

using TestSupport::putLe;

namespace {

// A WavPack block of version 0x410 holding the given metadata entries and claiming samples.
QByteArray block(const QByteArray &metadata, quint32 samples = 1000, int version = 0x410) {
    QByteArray out("wvpk");
    putLe(out, quint32(24 + metadata.size()), 4);
    putLe(out, quint32(version), 2);
    out.append(2, '\0');      // block_index_u8, total_samples_u8
    putLe(out, 44100, 4);     // total_samples
    putLe(out, 0, 4);         // block_index
    putLe(out, samples, 4);   // block_samples
    putLe(out, 0x1000000, 4); // flags
    putLe(out, 0, 4);         // crc
    return out + metadata;
}

// A metadata entry with id and data, padded to an even size as WavPack writes it.
QByteArray entry(int id, const QByteArray &data) {
    QByteArray out;
    const int padded = int(data.size() + (data.size() & 1));
    if (data.size() & 1)
        id |= 0x40;
    if (padded > 510) {
        out.append(char(id | 0x80));
        putLe(out, quint32(padded >> 1), 3);
    } else {
        out.append(char(id));
        out.append(char(padded >> 1));
    }
    return out + data + QByteArray(padded - data.size(), '\0');
}

QByteArray alt(const QByteArray &extension) {
    return entry(0x28, extension);
}

// Some other entry: a RIFF header's place.
QByteArray other() {
    return entry(0x21, QByteArray(44, 'r'));
}

QString tool(const char *name) {
    return QStandardPaths::findExecutable(QString::fromLatin1(name));
}

} // namespace

class TestOutputFiles : public QObject {
    Q_OBJECT
private slots:
    void restoredNameOfRealFiles_data();
    void restoredNameOfRealFiles();
    void restoredExtensionRules_data();
    void restoredExtensionRules();
    void numberedPaths_data();
    void numberedPaths();
    void entryFilesFollowTheOutput();
    void userOutputs_data();
    void userOutputs();
    void plans_data();
    void plans();
};

void TestOutputFiles::restoredNameOfRealFiles_data() {
    QTest::addColumn<QString>("source");  // the file compressed
    QTest::addColumn<QString>("soxType"); // made from a WAV file by sox; empty: a WAV file
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("expected"); // the restored file's name

    QTest::newRow("WAV") << "a.wav"
                         << "" << QStringList() << "a.wav";
    QTest::newRow("WAV, upper case") << "B.WAV"
                                     << "" << QStringList() << "B.WAV";
    QTest::newRow("WAV, mixed case") << "c.WaV"
                                     << "" << QStringList() << "c.WaV";
    QTest::newRow("WAV, hybrid with correction file")
        << "d.wav"
        << "" << QStringList{"-b256", "-c"} << "d.wav";
    QTest::newRow("raw PCM: no stored extension") << "e.raw"
                                                  << "" << QStringList{"--raw-pcm"} << "e.wav";
    QTest::newRow("AIFF .aiff") << "f.aiff"
                                << "aiff" << QStringList() << "f.aiff";
    QTest::newRow("AIFF .aif") << "g.aif"
                               << "aiff" << QStringList() << "g.aif";
    QTest::newRow("CAF") << "h.caf"
                         << "caf" << QStringList() << "h.caf";
    QTest::newRow("Wave64") << "i.w64"
                            << "w64" << QStringList() << "i.w64";
    QTest::newRow("dots in the name") << "j.k.wav"
                                      << "" << QStringList() << "j.k.wav";
}

void TestOutputFiles::restoredNameOfRealFiles() {
    QFETCH(QString, source);
    QFETCH(QString, soxType);
    QFETCH(QStringList, options);
    QFETCH(QString, expected);
    if (!soxType.isEmpty() && tool("sox").isEmpty())
        QSKIP("sox is not installed (scripts/setup installs it)");

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString wav = dir.filePath(QStringLiteral("made.wav"));
    TestSupport::writeWav(wav, 0.5);
    const QString sourcePath = dir.filePath(source);
    if (soxType.isEmpty())
        QVERIFY(QFile::rename(wav, sourcePath));
    else
        QVERIFY(TestSupport::runsCleanly(tool("sox"),
                                         {wav, QStringLiteral("-t"), soxType, sourcePath}));
    if (options.contains(QStringLiteral("--raw-pcm"))) {
        QFile file(sourcePath);
        QVERIFY(file.open(QIODevice::ReadWrite));
        const QByteArray samples = file.readAll().mid(44);
        QVERIFY(file.resize(0));
        file.write(samples);
    }
    QVERIFY(TestSupport::runsCleanly(tool("wavpack"), QStringList{QStringLiteral("-q")} + options +
                                                          QStringList{sourcePath}));
    const QString compressed = modeOfTab(LosslessTab)->outputPath(sourcePath, QString());
    QVERIFY(QFile::exists(compressed));

    // What Sorvane predicts is what the real tool writes, beside the source and in a folder.
    const QString out = dir.filePath(QStringLiteral("out/"));
    QVERIFY(QDir().mkpath(out));
    const Mode *unpack = modeOfTab(UnpackTab);
    QCOMPARE(unpack->outputPath(compressed, out), out + expected);
    QVERIFY(TestSupport::runsCleanly(
        tool("wvunpack"), {QStringLiteral("-q"), compressed, QStringLiteral("-o"), out}));
    QCOMPARE(TestSupport::filesIn(out), QStringList{expected});
    QFile::remove(sourcePath);
    QVERIFY(TestSupport::runsCleanly(tool("wvunpack"), {QStringLiteral("-q"), compressed}));
    QCOMPARE(unpack->outputPath(compressed, QString()), dir.filePath(expected));
    QVERIFY(QFile::exists(dir.filePath(expected)));
}

void TestOutputFiles::restoredExtensionRules_data() {
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("expected");

    QTest::newRow("nothing") << QByteArray() << "wav";
    QTest::newRow("no WavPack block") << QByteArray(4096, 'w') << "wav";
    QTest::newRow("a block without the entry") << block(other()) << "wav";
    QTest::newRow("even length") << block(alt("aiff") + other()) << "aiff";
    QTest::newRow("odd length") << block(other() + alt("dsf")) << "dsf";
    QTest::newRow("seven bytes") << block(alt("abcdefg")) << "abcdefg";
    QTest::newRow("eight bytes are ignored") << block(alt("abcdefgh")) << "wav";
    QTest::newRow("only letters and digits count") << block(alt("a.b-3")) << "ab3";
    QTest::newRow("nothing left of it") << block(alt("...")) << "wav";
    QTest::newRow("the last entry wins") << block(alt("caf") + alt("aif")) << "aif";
    QTest::newRow("written in the large form")
        << block(QByteArray("\xa8\x02\x00\x00w64\0", 8)) << "w64";
    QTest::newRow("odd size with no length ends the block")
        << block(QByteArray("\x68\x00", 2) + alt("caf")) << "wav";
    QTest::newRow("an entry running past the block")
        << block(QByteArray("\x28\x10", 2) + "aif") << "wav";
    QTest::newRow("a block cut short by the file") << block(alt("dff") + other()).left(40) << "dff";
    QTest::newRow("bytes before the first block")
        << QByteArray(3000, 'x') + block(alt("caf")) << "caf";
    QTest::newRow("more than a megabyte before it")
        << QByteArray(1024 * 1024 + 1, 'x') + block(alt("caf")) << "wav";
    QTest::newRow("a block of an unknown version is no block")
        << block(alt("caf"), 1000, 0x411) + block(alt("aif")) << "aif";
    QTest::newRow("blocks without samples come first")
        << block(alt("dff"), 0) + block(other()) << "dff";
    QTest::newRow("the block with samples may change it")
        << block(alt("dff"), 0) + block(alt("dsf")) << "dsf";
    QTest::newRow("blocks after the first with samples are not read")
        << block(alt("caf")) + block(alt("aif")) << "caf";
}

void TestOutputFiles::restoredExtensionRules() {
    QFETCH(QByteArray, data);
    QFETCH(QString, expected);
    QCOMPARE(restoredExtension(data), expected);
}

void TestOutputFiles::numberedPaths_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("expected");

    QTest::newRow("plain") << "/m/a.wv" << 2 << "/m/a (2).wv";
    QTest::newRow("dots in the name") << "/m/a.b.wvc" << 3 << "/m/a.b (3).wvc";
    QTest::newRow("dot in the folder only") << "/m.d/a" << 2 << "/m.d/a (2)";
    QTest::newRow("hidden name") << "/m/.wv" << 12 << "/m/ (12).wv";
    QTest::newRow("blank and parenthesis") << "/m/a (2).wav" << 2 << "/m/a (2) (2).wav";
}

void TestOutputFiles::numberedPaths() {
    QFETCH(QString, path);
    QFETCH(int, number);
    QFETCH(QString, expected);
    QCOMPARE(numberedPath(path, number), expected);
}

void TestOutputFiles::entryFilesFollowTheOutput() {
    QCOMPARE(entryFiles(QStringLiteral("/o/a.wv"), false, false), QStringList{"/o/a.wv"});
    QCOMPARE(entryFiles(QStringLiteral("/o/a.wv"), true, true),
             QStringList({"/o/a.wv", "/o/a.wvc", "/o/a.exe"}));
    QCOMPARE(entryFiles(QStringLiteral("/o/a.b.wv"), false, true),
             QStringList({"/o/a.b.wv", "/o/a.b.exe"}));
}

void TestOutputFiles::userOutputs_data() {
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("typed");   // extra options
    QTest::addColumn<QString>("bitRate"); // hybrid only
    QTest::addColumn<QString>("folderText");
    QTest::addColumn<QString>("input");
    QTest::addColumn<bool>("leftToUser");

    const QString wav = QStringLiteral("/m/o.wav");
    QTest::newRow("lossless, nothing typed") << int(LosslessTab) << ""
                                             << ""
                                             << "" << wav << false;
    QTest::newRow("hybrid defaults") << int(HybridTab) << "-x3 -m"
                                     << "256"
                                     << "" << wav << false;
    QTest::newRow("our own output folder") << int(LosslessTab) << ""
                                           << ""
                                           << "/out" << wav << false;
    QTest::newRow("long options") << int(LosslessTab) << "--pre-quantize=16 --no-overwrite"
                                  << ""
                                  << "" << wav << false;
    QTest::newRow("input named like an option") << int(LosslessTab) << "-m"
                                                << ""
                                                << ""
                                                << "/m/-o.wav" << false;
    QTest::newRow("typed -o") << int(LosslessTab) << "-o /x/y.wv"
                              << ""
                              << "" << wav << true;
    QTest::newRow("o in a cluster") << int(LosslessTab) << "-mo /x/y.wv"
                                    << ""
                                    << "" << wav << true;
    QTest::newRow("another file") << int(LosslessTab) << "other.wav"
                                  << ""
                                  << "" << wav << true;
    QTest::newRow("a word in the bit rate") << int(HybridTab) << ""
                                            << "256 /x/y.wv"
                                            << "" << wav << true;
    QTest::newRow("folder text of options") << int(LosslessTab) << ""
                                            << ""
                                            << "-o /x/y.wv" << wav << true;
    QTest::newRow("folder text quoted") << int(UnpackTab) << ""
                                        << ""
                                        << R"("/x y/")"
                                        << "/m/a.wv" << true;
    QTest::newRow("unpack, typed -o") << int(UnpackTab) << "-o /x/"
                                      << ""
                                      << ""
                                      << "/m/a.wv" << true;
}

void TestOutputFiles::userOutputs() {
    QFETCH(int, tab);
    QFETCH(QString, typed);
    QFETCH(QString, bitRate);
    QFETCH(QString, folderText);
    QFETCH(QString, input);
    QFETCH(bool, leftToUser);

    RunSettings settings;
    settings.tools = {QStringLiteral("/t/wavpack"), QStringLiteral("/t/wvunpack"), QString()};
    settings.lossless.useExtraOptions = settings.hybrid.useExtraOptions =
        settings.unpack.useExtraOptions = true;
    settings.lossless.extraOptions = settings.hybrid.extraOptions = settings.unpack.extraOptions =
        typed;
    settings.hybrid.bitRate = bitRate;
    settings.lossless.outputFolder = settings.hybrid.outputFolder = settings.unpack.outputFolder =
        folderText;
    const Mode *mode = modeOfTab(tab);
    const std::optional<Command> command = mode->ExecCmd(settings, input);
    QVERIFY(command);
    QCOMPARE(outputLeftToUser(*command, input, mode->outputFolderText(settings)), leftToUser);
}

void TestOutputFiles::plans_data() {
    QTest::addColumn<ExistingFiles>("choice");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("there");
    QTest::addColumn<QStringList>("running");
    QTest::addColumn<OutputPlan::Action>("action");
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("replace");
    QTest::addColumn<QStringList>("planned");

    const QStringList hybrid = {"/o/a.wv", "/o/a.wvc", "/o/a.exe"};
    const QStringList second = {"/o/a (2).wv", "/o/a (2).wvc", "/o/a (2).exe"};
    const QStringList third = {"/o/a (3).wv", "/o/a (3).wvc", "/o/a (3).exe"};
    using A = OutputPlan;
    const auto R = ExistingFiles::Replace;
    const auto S = ExistingFiles::Skip;
    const auto K = ExistingFiles::KeepBoth;

    QTest::newRow("replace, free")
        << R << hybrid << QStringList() << QStringList() << A::Run << "" << true << hybrid;
    QTest::newRow("replace, there")
        << R << hybrid << hybrid << QStringList() << A::Run << "" << true << hybrid;
    QTest::newRow("replace, written by a running entry")
        << R << hybrid << QStringList() << QStringList{"/o/a.exe"} << A::Wait << "/o/a.exe" << true
        << QStringList();
    QTest::newRow("skip, free") << S << hybrid << QStringList() << QStringList() << A::Run << ""
                                << false << hybrid;
    QTest::newRow("skip, correction file there")
        << S << hybrid << QStringList{"/o/a.wvc", "/o/b.wv"} << QStringList() << A::SkipExists
        << "/o/a.wvc" << false << QStringList();
    QTest::newRow("skip, others' names there")
        << S << hybrid << QStringList{"/o/a (2).wv", "/o/b.wv"} << QStringList() << A::Run << ""
        << false << hybrid;
    QTest::newRow("skip, written by a running entry")
        << S << hybrid << QStringList() << QStringList{"/o/a.wv"} << A::SkipRunning << "/o/a.wv"
        << false << QStringList();
    QTest::newRow("keep both, free")
        << K << hybrid << QStringList() << QStringList() << A::Run << "" << false << hybrid;
    QTest::newRow("keep both, self-extractor there")
        << K << hybrid << QStringList{"/o/a.exe"} << QStringList() << A::Run << "/o/a (2).wv"
        << false << second;
    QTest::newRow("keep both, second name partly there")
        << K << hybrid << QStringList{"/o/a.wv", "/o/a (2).wvc"} << QStringList() << A::Run
        << "/o/a (3).wv" << false << third;
    QTest::newRow("keep both, second name written by a running entry")
        << K << hybrid << QStringList{"/o/a.wv"} << QStringList{"/o/a (2).exe"} << A::Run
        << "/o/a (3).wv" << false << third;
    QTest::newRow("keep both, an entry that writes nothing")
        << K << QStringList() << hybrid << QStringList() << A::Run << "" << false << QStringList();
}

void TestOutputFiles::plans() {
    QFETCH(ExistingFiles, choice);
    QFETCH(QStringList, files);
    QFETCH(QStringList, there);
    QFETCH(QStringList, running);
    QFETCH(OutputPlan::Action, action);
    QFETCH(QString, file);
    QFETCH(bool, replace);
    QFETCH(QStringList, planned);

    const OutputPlan plan = planOutput(
        choice, files, [&](const QString &f) { return there.contains(f); },
        [&](const QString &f) { return running.contains(f); });
    QCOMPARE(plan.action, action);
    QCOMPARE(plan.file, file);
    QCOMPARE(plan.replace, replace);
    QCOMPARE(plan.files, planned);
}

QTEST_GUILESS_MAIN(TestOutputFiles)
#include "tst_OutputFiles.moc"
