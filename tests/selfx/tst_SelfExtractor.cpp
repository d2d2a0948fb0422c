/*
 * Builds self-extracting executables with the real tools, runs them and compares what they write
 * with the source. makeSelfExtractor() runs a batch of one job and moves the result into a folder
 * of its own; runProgram() starts it there and collects exit state and messages. Tests that must
 * act during an extraction share one long executable and use startAndCatchPartial() to wait for
 * its temporary file. loaderNeeds() and isolatingOptions() serve the checks that the executable
 * runs without shared libraries. Temporary folders live as long as the test object.
 */
#include "AudioFiles.h"
#include "BatchRunner.h"
#include "JobList.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <csignal>
#include <sys/stat.h>

using TestSupport::fileContents;
using TestSupport::putLe;

namespace {

// A WAV file in one of the layouts WAV allows; the tone differs per channel so that swapped
// or misplaced bytes show.
struct WavLayout {
    int channels;
    // A multiple of 8, as samples are written in whole bytes; float samples are written as 4
    // bytes, so isFloat goes with 32.
    int bitsPerSample;
    bool isFloat;
    // Samples per channel, not in total.
    int frames;
    QByteArray trailer; // chunks after the data chunk
};

// Builds the samples first, because the sizes in the headers depend on them. A failing check
// returns from this function alone; the failure is recorded, but the caller goes on.
void writeWav(const QString &path, const WavLayout &layout) {
    const int bytes = layout.bitsPerSample / 8;
    QByteArray data;
    for (int frame = 0; frame < layout.frames; ++frame) {
        for (int channel = 0; channel < layout.channels; ++channel) {
            // Channel 0 has 330 Hz, channel 1 has 427 Hz and so on. The factor 0.6 keeps the
            // conversions below clear of overflow.
            const double value = 0.6 * std::sin(2 * M_PI * (330.0 + 97 * channel) * frame / 44100);
            if (layout.isFloat) {
                const float sample = float(value);
                quint32 pattern;
                // Copies the bit pattern; a cast to an integer would round the value instead.
                std::memcpy(&pattern, &sample, sizeof pattern);
                putLe(data, pattern, 4);
            } else if (bytes == 1) {
                // 8-bit WAV samples are unsigned with silence at 128: the peak 0.6 gives 76 + 128
                // = 204, the trough 52.
                data.append(char(quint8(int(value * 127) + 128)));
            } else {
                // Scales to the signed range: for 16 bits the factor is 32768, so 0.6 gives 19660.
                // Negative values go through quint32 as two's complement, whose low bytes are the
                // sample at any width.
                putLe(data, quint32(qint32(value * std::ldexp(1.0, layout.bitsPerSample - 1))),
                      bytes);
            }
        }
    }
    QByteArray body("WAVEfmt ");
    // Length of the format fields that follow: 2 + 2 + 4 + 4 + 2 + 2 bytes.
    putLe(body, 16, 4);
    // Format tag: 3 for IEEE float, 1 for integer PCM.
    putLe(body, layout.isFloat ? 3 : 1, 2);
    putLe(body, quint32(layout.channels), 2);
    putLe(body, 44100, 4);
    // Bytes per second, then bytes per frame: 16-bit stereo gives 176400 and 4.
    putLe(body, quint32(44100 * layout.channels * bytes), 4);
    putLe(body, quint32(layout.channels * bytes), 2);
    putLe(body, quint32(layout.bitsPerSample), 2);
    body.append("data");
    putLe(body, quint32(data.size()), 4);
    body.append(data);
    // RIFF chunks start at even offsets. The pad byte is not part of the data size written above,
    // but does count in the RIFF size below.
    if (data.size() % 2)
        body.append('\0');
    body.append(layout.trailer);
    QByteArray wav("RIFF");
    putLe(wav, quint32(body.size()), 4);
    wav.append(body);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(wav), wav.size());
}

// A small INFO list with a title. Its size is 18: 4 for INFO, 4 for INAM, 4 for the inner size and
// 6 for the text with its final zero byte, which append() takes in because the length is given as
// 6.
QByteArray listChunk() {
    QByteArray chunk("LIST");
    putLe(chunk, 18, 4);
    chunk.append("INFOINAM");
    putLe(chunk, 6, 4);
    chunk.append("hello", 6);
    return chunk;
}

// The defaults read as a crash, so a program that did not start or finish never passes for a
// success.
struct Run {
    int exitCode = -1;
    QProcess::ExitStatus exitStatus = QProcess::CrashExit;
    QString errors;
};

// Without an answer in 60 seconds the defaults are returned, and the destructor of QProcess kills
// what still runs. The working directory is the folder of the program; for a bare name such as
// "unshare" that is the current directory of the test.
Run runProgram(const QString &program, const QStringList &arguments = {}) {
    QProcess process;
    process.setWorkingDirectory(QFileInfo(program).absolutePath());
    process.start(program, arguments);
    Run run;
    if (!process.waitForFinished(60000))
        return run;
    run.exitCode = process.exitCode();
    run.exitStatus = process.exitStatus();
    run.errors = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

// The exit code means nothing after a crash, so both are checked.
bool succeeded(const Run &run) {
    return run.exitStatus == QProcess::NormalExit && run.exitCode == 0;
}

// What the program asks of a dynamic loader, as readelf lists it: an interpreter and the shared
// libraries it names. The result starts with "readelf failed" when the headers cannot be read.
QStringList loaderNeeds(const QString &program) {
    QProcess readelf;
    readelf.start(QStringLiteral("readelf"),
                  {QStringLiteral("--wide"), QStringLiteral("--program-headers"),
                   QStringLiteral("--dynamic"), program});
    // Failure is returned as an entry of the list, since an empty list means that nothing is
    // needed and would let the test pass.
    if (!readelf.waitForFinished(60000) || readelf.exitStatus() != QProcess::NormalExit ||
        readelf.exitCode() != 0)
        return {QStringLiteral("readelf failed: ") + readelf.errorString() +
                QString::fromLocal8Bit(readelf.readAllStandardError())};
    QStringList needs;
    for (const QString &line : QString::fromLocal8Bit(readelf.readAllStandardOutput()).split('\n'))
        if (line.contains(QStringLiteral("(NEEDED)")) ||
            line.contains(QStringLiteral("program interpreter")))
            needs.append(line.trimmed());
    return needs;
}

// The options of unshare that give a program a root folder of its own with nothing but /proc in
// it: through a user namespace, as any user may where the system allows it, else as plain root.
// Empty, with the reason, where this machine allows neither.
QStringList isolatingOptions(QString &reason) {
    // A new process namespace takes in the children of unshare and not unshare itself, hence
    // --fork. The new /proc then shows the processes of that namespace.
    const QStringList common = {QStringLiteral("--mount"), QStringLiteral("--pid"),
                                QStringLiteral("--fork"), QStringLiteral("--mount-proc")};
    for (const QStringList &user :
         {QStringList{QStringLiteral("--map-root-user")}, QStringList{}}) {
        QProcess probe;
        // Tries the very options that would be returned, on a command that does nothing: what
        // counts is whether the system lets them through, not who runs the test.
        probe.start(QStringLiteral("unshare"), user + common + QStringList{QStringLiteral("true")});
        if (probe.waitForFinished(60000) && probe.exitStatus() == QProcess::NormalExit &&
            probe.exitCode() == 0)
            return user + common;
        // Holds the latest failure. It can be set even when the second attempt works, so callers
        // go by the returned list.
        reason = probe.errorString() + QLatin1Char(' ') +
                 QString::fromLocal8Bit(probe.readAllStandardError()).trimmed();
    }
    return {};
}

} // namespace

class SelfExtractorTest : public QObject {
    Q_OBJECT
private slots:
    void restoresTheSourceByteForByte_data();
    void restoresTheSourceByteForByte();
    void restoresEveryFormatUnderItsOwnName_data();
    void restoresEveryFormatUnderItsOwnName();
    void hybridDecodesLossyWithoutCorrectionFile();
    void damagedPayloadFailsWithoutOutput_data();
    void damagedPayloadFailsWithoutOutput();
    void existingOutputNeedsY_data();
    void existingOutputNeedsY();
    void writesWhereOptionOSays_data();
    void writesWhereOptionOSays();
    void bareStubPrintsUsage();
    void runsInAnEmptyRoot();
    void breakRemovesPartialOutput();
    void targetAppearingMeanwhile_data();
    void targetAppearingMeanwhile();
    void executableHasUsualPermissions_data();
    void executableHasUsualPermissions();
    void longestNamesWork();

private:
    // The batch with the self-extractor step on, as the window would run it; returns X.exe,
    // moved alone into a fresh folder so that nothing but the executable can feed it.
    QString makeSelfExtractor(const QString &sourceWav, ModeTab tab);
    QString freshFolder();
    // long.exe, made once, alone in its folder: its extraction takes long enough to be caught
    // while the temporary file exists.
    QString longSelfExtractor();
    // Starts the extraction and waits until its temporary file is there.
    bool startAndCatchPartial(QProcess &process, const QString &program,
                              const QStringList &arguments);

    // Each QTemporaryDir deletes its folder when destroyed, so they are kept here until the tests
    // have ended.
    std::vector<std::unique_ptr<QTemporaryDir>> m_folders;
    // Kept so that a test can compare the extracted file with it.
    QString m_longSource;
    QString m_longExe;
};

// The path ends with a delimiter; callers append file names directly.
QString SelfExtractorTest::freshFolder() {
    m_folders.push_back(std::make_unique<QTemporaryDir>());
    return m_folders.back()->path() + QLatin1Char('/');
}

// Returns an empty string after a warning if the batch does not end, the job is not done or the
// executable is missing, so callers check for that. The source stays where it was, together with
// whatever else the batch made there.
QString SelfExtractorTest::makeSelfExtractor(const QString &sourceWav, ModeTab tab) {
    JobList jobs;
    jobs.append(sourceWav);
    BatchOptions settings;
    settings.activeTab = ModeTab(tab);
    // Set for both modes, so that the tab alone decides which of them makes the executable.
    settings.lossless.selfExtractor = true;
    settings.hybrid.selfExtractor = true;
    BatchRunner runner(&jobs, TestSupport::realTools(), [&settings] { return settings; });
    bool ended = false;
    // Connected before start(), so that an early end is not missed.
    connect(&runner, &BatchRunner::batchEnded, this, [&ended] { ended = true; });
    runner.start();
    if (!TestSupport::waitUntil([&ended] { return ended; })) {
        qWarning("the batch did not end");
        return {};
    }
    if (jobs.entry(0).status != JobStatus::Done) {
        qWarning("the entry reads %s", qPrintable(jobs.entry(0).status.text()));
        return {};
    }
    // completeBaseName() drops the last extension only: song.wav gives song.exe, and a.b.wav would
    // give a.b.exe.
    const QString built = QFileInfo(sourceWav).absolutePath() + QLatin1Char('/') +
                          QFileInfo(sourceWav).completeBaseName() + QStringLiteral(".exe");
    const QString moved = freshFolder() + QFileInfo(built).fileName();
    if (!QFile::rename(built, moved)) {
        qWarning("no executable at %s", qPrintable(built));
        return {};
    }
    return moved;
}

QString SelfExtractorTest::longSelfExtractor() {
    // A failed attempt leaves m_longExe empty, so the next caller tries again.
    if (m_longExe.isEmpty()) {
        m_longSource = freshFolder() + QStringLiteral("long.wav");
        TestSupport::writeWav(m_longSource, 300.0);
        m_longExe = makeSelfExtractor(m_longSource, LosslessTab);
    }
    return m_longExe;
}

bool SelfExtractorTest::startAndCatchPartial(QProcess &process, const QString &program,
                                             const QStringList &arguments) {
    // Taken from m_longExe and not from program, which may be strace. longSelfExtractor()
    // therefore has to have succeeded before.
    const QDir folder(QFileInfo(m_longExe).absolutePath());
    process.setWorkingDirectory(folder.path());
    process.start(program, arguments);
    if (!process.waitForStarted())
        return false;
    const auto partialExists = [&folder] {
        return !folder.entryList({QStringLiteral("wvselfx.*")}, QDir::Files).isEmpty();
    };
    // Also ends when the process does, so a quick failure does not use up the whole waiting time.
    TestSupport::waitUntil(
        [&] { return partialExists() || process.state() == QProcess::NotRunning; });
    // Looks again instead of trusting the wait: it may have ended because the process did, or
    // because time ran out.
    return partialExists();
}

void SelfExtractorTest::restoresTheSourceByteForByte_data() {
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("bitsPerSample");
    QTest::addColumn<bool>("isFloat");
    QTest::addColumn<int>("frames");
    QTest::addColumn<QByteArray>("trailer");

    QTest::newRow("16-bit stereo") << 2 << 16 << false << 44100 << QByteArray();
    QTest::newRow("16-bit mono, trailing chunk") << 1 << 16 << false << 30000 << listChunk();
    // 30001 frames of one byte make an odd data size, so a pad byte stands between the data and
    // the trailing chunk.
    QTest::newRow("8-bit mono, odd data size, trailing chunk")
        << 1 << 8 << false << 30001 << listChunk();
    QTest::newRow("24-bit stereo") << 2 << 24 << false << 30000 << QByteArray();
    QTest::newRow("32-bit stereo") << 2 << 32 << false << 30000 << QByteArray();
    QTest::newRow("32-bit float stereo, trailing chunk") << 2 << 32 << true << 30000 << listChunk();
    QTest::newRow("6 channels") << 6 << 16 << false << 20000 << QByteArray();
}

void SelfExtractorTest::restoresTheSourceByteForByte() {
    QFETCH(int, channels);
    QFETCH(int, bitsPerSample);
    QFETCH(bool, isFloat);
    QFETCH(int, frames);
    QFETCH(QByteArray, trailer);

    const QString source = freshFolder() + QStringLiteral("song.wav");
    // The trailing chunk is part of the source file, so the comparison at the end covers it as
    // well as header and samples.
    writeWav(source, {channels, bitsPerSample, isFloat, frames, trailer});
    const QString exe = makeSelfExtractor(source, LosslessTab);
    QVERIFY(!exe.isEmpty());
    // Whoever receives the file may have no WavPack library, nor any other.
    const QStringList needs = loaderNeeds(exe);
    QVERIFY2(needs.isEmpty(), qPrintable(needs.join(QStringLiteral("; "))));

    const Run run = runProgram(exe);
    QVERIFY2(succeeded(run), qPrintable(run.errors));
    // Progress and result are read from standard error.
    QVERIFY2(run.errors.contains(QStringLiteral("% done")), qPrintable(run.errors));
    QVERIFY2(run.errors.contains(QStringLiteral("restored song.wav")), qPrintable(run.errors));
    const QString restored = QFileInfo(exe).absolutePath() + QStringLiteral("/song.wav");
    QCOMPARE(fileContents(restored), fileContents(source));
}

void SelfExtractorTest::restoresEveryFormatUnderItsOwnName_data() {
    TestSupport::addAudioFormatRows();
}

void SelfExtractorTest::restoresEveryFormatUnderItsOwnName() {
    QFETCH(QString, name);
    const QString source = TestSupport::writeAudioFormatRow(freshFolder());
    QVERIFY(!source.isEmpty());
    const QString exe = makeSelfExtractor(source, LosslessTab);
    QVERIFY(!exe.isEmpty());

    const Run run = runProgram(exe);
    QVERIFY2(succeeded(run), qPrintable(run.errors));
    QVERIFY2(run.errors.contains(QStringLiteral("restored ") + name), qPrintable(run.errors));
    const QString folder = QFileInfo(exe).absolutePath();
    // The executable and the restored file are all that may be there: a temporary file left behind
    // would lengthen the list.
    QStringList written = {QFileInfo(exe).fileName(), name};
    written.sort();
    QCOMPARE(QDir(folder).entryList(QDir::Files, QDir::Name), written);
    QVERIFY(fileContents(folder + QLatin1Char('/') + name) == fileContents(source));
}

void SelfExtractorTest::hybridDecodesLossyWithoutCorrectionFile() {
    const QString folder = freshFolder();
    const QString source = folder + QStringLiteral("hybrid.wav");
    TestSupport::writeWav(source, 2.0);
    const QString exe = makeSelfExtractor(source, HybridTab);
    QVERIFY(!exe.isEmpty());
    // The correction file lies beside the source, while the executable has been moved away from
    // it, so the extraction has to do without.
    QVERIFY2(QFile::exists(folder + QStringLiteral("hybrid.wvc")),
             "the default hybrid options make a correction file, which must not be needed");

    const Run run = runProgram(exe);
    QVERIFY2(succeeded(run), qPrintable(run.errors));
    QVERIFY2(run.errors.contains(QStringLiteral("lossy")), qPrintable(run.errors));
    const QString restored = QFileInfo(exe).absolutePath() + QStringLiteral("/hybrid.wav");
    const QByteArray original = fileContents(source);
    const QByteArray decoded = fileContents(restored);
    // Lossy samples may differ, so size and header are compared. In a plain PCM file the header is
    // 12 bytes of RIFF, 24 of the format chunk and 8 before the data.
    QCOMPARE(decoded.size(), original.size());
    QCOMPARE(decoded.left(44), original.left(44));
}

void SelfExtractorTest::damagedPayloadFailsWithoutOutput_data() {
    // How the executable is damaged: keep only the first `keep` bytes of the payload (-1: all),
    // and overwrite `scribble` bytes in its middle.
    QTest::addColumn<double>("keep");
    QTest::addColumn<int>("scribble");

    // keep multiplies the payload size: 0.6 leaves the first 60 percent and 1.0 leaves all of it.
    QTest::newRow("cut in the audio") << 0.6 << 0;
    QTest::newRow("cut in the first block") << 0.001 << 0;
    QTest::newRow("overwritten audio") << 1.0 << 16;
}

void SelfExtractorTest::damagedPayloadFailsWithoutOutput() {
    QFETCH(double, keep);
    QFETCH(int, scribble);

    const QString source = freshFolder() + QStringLiteral("damaged.wav");
    TestSupport::writeWav(source, 3.0);
    const QString exe = makeSelfExtractor(source, LosslessTab);
    QVERIFY(!exe.isEmpty());

    // The executable is the stub followed by the payload. With a stub of 100 bytes and a payload
    // of 1000, keeping 0.6 cuts the file to 700 bytes, and the overwriting starts at byte 600.
    const qint64 stubSize = QFileInfo(TestSupport::realTools().selfExtractorStub).size();
    QByteArray bytes = fileContents(exe);
    const qint64 payloadSize = bytes.size() - stubSize;
    bytes.truncate(stubSize + qint64(payloadSize * keep));
    if (scribble > 0)
        bytes.replace(stubSize + payloadSize / 2, scribble, QByteArray(scribble, '\x5a'));
    // Writing into the existing file keeps its permissions, so it can still be run.
    QFile file(exe);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
    // Linux does not execute a file that is open for writing.
    file.close();

    const Run run = runProgram(exe);
    // The damage has to be noticed and reported: a crash would not count as a proper failure.
    QCOMPARE(run.exitStatus, QProcess::NormalExit);
    QVERIFY(run.exitCode != 0);
    QVERIFY2(run.errors.contains(QStringLiteral("damaged.exe: ")), qPrintable(run.errors));
    // Neither a partial WAV nor a temporary file may stay behind.
    QCOMPARE(QDir(QFileInfo(exe).absolutePath()).entryList(QDir::Files),
             QStringList{QStringLiteral("damaged.exe")});
}

void SelfExtractorTest::existingOutputNeedsY_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("replaced");

    QTest::newRow("without -y") << QStringList() << false;
    QTest::newRow("with -y") << QStringList{QStringLiteral("-y")} << true;
}

void SelfExtractorTest::existingOutputNeedsY() {
    QFETCH(QStringList, arguments);
    QFETCH(bool, replaced);

    const QString source = freshFolder() + QStringLiteral("again.wav");
    TestSupport::writeWav(source, 0.5);
    const QString exe = makeSelfExtractor(source, LosslessTab);
    QVERIFY(!exe.isEmpty());
    const QString existing = QFileInfo(exe).absolutePath() + QStringLiteral("/again.wav");
    const QByteArray earlier("an earlier file of the same name");
    QFile file(existing);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(earlier);
    // Flushes the text to disk before the extractor meets the file.
    file.close();

    const Run run = runProgram(exe, arguments);
    QCOMPARE(succeeded(run), replaced);
    // Either the whole source or the earlier text, untouched; a mixture of them fails in both
    // rows.
    QCOMPARE(fileContents(existing), replaced ? fileContents(source) : earlier);
    if (!replaced)
        QVERIFY2(run.errors.contains(QStringLiteral("-y")), qPrintable(run.errors));
    // The executable and again.wav, with nothing temporary beside them.
    QCOMPARE(QDir(QFileInfo(exe).absolutePath()).entryList(QDir::Files).size(), 2);
}

void SelfExtractorTest::writesWhereOptionOSays_data() {
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("written");

    QTest::newRow("a file") << QStringLiteral("elsewhere/other.wav")
                            << QStringLiteral("elsewhere/other.wav");
    // A folder as the option keeps the name of the source: "elsewhere" gives elsewhere/moved.wav,
    // with or without a final delimiter.
    QTest::newRow("a folder") << QStringLiteral("elsewhere")
                              << QStringLiteral("elsewhere/moved.wav");
    QTest::newRow("a folder with delimiter")
        << QStringLiteral("elsewhere/") << QStringLiteral("elsewhere/moved.wav");
}

void SelfExtractorTest::writesWhereOptionOSays() {
    QFETCH(QString, option);
    QFETCH(QString, written);

    const QString source = freshFolder() + QStringLiteral("moved.wav");
    TestSupport::writeWav(source, 0.5);
    const QString exe = makeSelfExtractor(source, LosslessTab);
    QVERIFY(!exe.isEmpty());
    const QString target = freshFolder();
    // Made beforehand, so that "elsewhere" names an existing folder in the rows that rely on it.
    QVERIFY(QDir(target).mkdir(QStringLiteral("elsewhere")));

    const Run run = runProgram(exe, {QStringLiteral("-o"), target + option});
    QVERIFY2(succeeded(run), qPrintable(run.errors));
    QCOMPARE(fileContents(target + written), fileContents(source));
    // With -o, nothing may be written beside the executable.
    QCOMPARE(QDir(QFileInfo(exe).absolutePath()).entryList(QDir::Files),
             QStringList{QStringLiteral("moved.exe")});
}

void SelfExtractorTest::bareStubPrintsUsage() {
    const QString stub = freshFolder() + QStringLiteral("wvselfx");
    // The copy keeps the permissions of the stub, so it can be run. There is no payload behind it.
    QVERIFY(QFile::copy(TestSupport::realTools().selfExtractorStub, stub));

    const Run run = runProgram(stub);
    QCOMPARE(run.exitStatus, QProcess::NormalExit);
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.errors.contains(QStringLiteral("usage: wvselfx")), qPrintable(run.errors));
    QCOMPARE(QDir(QFileInfo(stub).absolutePath()).entryList(QDir::Files),
             QStringList{QStringLiteral("wvselfx")});
}

void SelfExtractorTest::runsInAnEmptyRoot() {
    QString reason;
    const QStringList isolation = isolatingOptions(reason);
    if (isolation.isEmpty())
        QSKIP(qPrintable(QStringLiteral("this machine lets no test run a program in a root folder "
                                        "of its own (unshare: %1)")
                             .arg(reason)));
    const QString source = freshFolder() + QStringLiteral("bare.wav");
    TestSupport::writeWav(source, 1.0);
    const QString exe = makeSelfExtractor(source, LosslessTab);
    QVERIFY(!exe.isEmpty());
    // No loader, no library, no /etc: only the executable's folder, and /proc where it finds
    // itself.
    const QString root = freshFolder();
    QVERIFY(QDir(root).mkdir(QStringLiteral("in")));
    // An empty folder for unshare to mount the new /proc on.
    QVERIFY(QDir(root).mkdir(QStringLiteral("proc")));
    QVERIFY(QFile::rename(exe, root + QStringLiteral("in/bare.exe")));

    // The path of the program is the one seen inside the new root. Its output is expected beside
    // the executable, although runProgram() gets unshare as the program and so does not start it
    // in that folder.
    const Run run = runProgram(
        QStringLiteral("unshare"),
        isolation + QStringList{QStringLiteral("--root=") + root, QStringLiteral("/in/bare.exe")});
    QVERIFY2(succeeded(run), qPrintable(run.errors));
    QCOMPARE(fileContents(root + QStringLiteral("in/bare.wav")), fileContents(source));
}

// Expects long.exe alone in its folder. This holds because it runs before
// targetAppearingMeanwhile(), whose rows leave long.wav there; Qt Test calls the slots in the
// order of their declaration.
void SelfExtractorTest::breakRemovesPartialOutput() {
    const QString exe = longSelfExtractor();
    QVERIFY(!exe.isEmpty());
    QProcess process;
    QVERIFY2(startAndCatchPartial(process, exe, {}),
             "the extraction ended before it could be broken off");
    ::kill(pid_t(process.processId()), SIGINT);
    QVERIFY(process.waitForFinished(30000));

    // Dying from the signal and ending with an error code are both accepted; a reported success is
    // not.
    QVERIFY(!(process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0));
    QCOMPARE(QDir(QFileInfo(exe).absolutePath()).entryList(QDir::Files),
             QStringList{QStringLiteral("long.exe")});
}

void SelfExtractorTest::targetAppearingMeanwhile_data() {
    QTest::addColumn<bool>("overwrite"); // -y
    QTest::addColumn<bool>("appears");   // a long.wav appears while the extraction runs
    // renameat2 fails with EINVAL, as on a file system that cannot rename without replacing.
    QTest::addColumn<bool>("refused");

    QTest::newRow("appears, without -y") << false << true << false;
    QTest::newRow("appears, without -y, renameat2 refused") << false << true << true;
    QTest::newRow("appears, with -y") << true << true << false;
    QTest::newRow("nothing appears, renameat2 refused") << false << false << true;
}

// Checks the last step of an extraction, when the finished temporary file takes its final name and
// a file of that name may have turned up since the start. The rows combine -y, such a file and a
// refused renameat2.
void SelfExtractorTest::targetAppearingMeanwhile() {
    QFETCH(bool, overwrite);
    QFETCH(bool, appears);
    QFETCH(bool, refused);

    const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
    if (refused && strace.isEmpty())
        QSKIP("strace is not installed (scripts/setup installs it): renameat2 cannot be refused");
    const QString exe = longSelfExtractor();
    QVERIFY(!exe.isEmpty());
    const QString target = QFileInfo(exe).absolutePath() + QStringLiteral("/long.wav");
    // The rows share one folder, and the row before leaves its long.wav behind. In the first row
    // there may be nothing to remove.
    QFile::remove(target);

    QString program = exe;
    QStringList arguments;
    if (overwrite)
        arguments << QStringLiteral("-y");
    if (refused) {
        // The executable goes in front of its own arguments first, then the options of strace in
        // front of both: strace -f -o /dev/null -e inject=... long.exe. The trace goes to
        // /dev/null because standard error is compared below.
        arguments.prepend(exe);
        arguments =
            QStringList{QStringLiteral("-f"), QStringLiteral("-o"), QStringLiteral("/dev/null"),
                        QStringLiteral("-e"), QStringLiteral("inject=renameat2:error=EINVAL")} +
            arguments;
        program = strace;
    }
    QProcess process;
    if (appears) {
        QVERIFY2(startAndCatchPartial(process, program, arguments),
                 "the extraction ended before anything could appear");
        // Closed at the end of this block, so the text is on disk before the wait for the
        // extraction.
        QFile other(target);
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.write("appeared meanwhile");
    } else {
        // No working directory is set here, so long.wav has to land beside the executable wherever
        // the test was started.
        process.start(program, arguments);
    }
    QVERIFY(process.waitForFinished(60000));
    const QString errors = QString::fromLocal8Bit(process.readAllStandardError());

    // The file that appeared survives if it is there and -y was not given: the first two rows,
    // which exit with 1. The other two exit with 0 and leave the full extraction.
    const bool kept = appears && !overwrite;
    QVERIFY2(process.exitStatus() == QProcess::NormalExit, qPrintable(errors));
    QCOMPARE(process.exitCode(), kept ? 1 : 0);
    if (kept) {
        QCOMPARE(fileContents(target), QByteArray("appeared meanwhile"));
        QVERIFY2(errors.contains(QStringLiteral("long.wav already exists; run with -y")),
                 qPrintable(errors));
    } else {
        QVERIFY2(fileContents(target) == fileContents(m_longSource), qPrintable(errors));
    }
    QCOMPARE(QDir(QFileInfo(exe).absolutePath()).entryList(QDir::Files),
             QStringList({QStringLiteral("long.exe"), QStringLiteral("long.wav")}));
}

void SelfExtractorTest::executableHasUsualPermissions_data() {
    QTest::addColumn<int>("umask");
    QTest::addColumn<int>("permissions");
    // 0777 without the bits of the mask: 022 gives 0755, 077 gives 0700 and 002 gives 0775.
    QTest::newRow("umask 022") << 022 << 0755;
    QTest::newRow("umask 077") << 077 << 0700;
    QTest::newRow("umask 002") << 002 << 0775;
}

// Like any new executable file: others who may read the folder may run it, and the stub must
// read its own file to find its payload.
void SelfExtractorTest::executableHasUsualPermissions() {
    QFETCH(int, umask);
    QFETCH(int, permissions);

    const QString source = freshFolder() + QStringLiteral("mode.wav");
    TestSupport::writeWav(source, 0.2);
    // The mask belongs to the whole process and is passed on to the tools it starts. It is put
    // back before any check can leave the function, so later tests do not inherit it. The local
    // variable hides the function, hence the leading colons.
    const mode_t previous = ::umask(mode_t(umask));
    const QString exe = makeSelfExtractor(source, LosslessTab);
    ::umask(previous);
    QVERIFY(!exe.isEmpty());
    struct stat info;
    QCOMPARE(::stat(QFile::encodeName(exe).constData(), &info), 0);
    // Drops the file type bits and keeps the permissions with the set-id and sticky bits, which
    // must be clear.
    QCOMPARE(int(info.st_mode & 07777), permissions);
}

void SelfExtractorTest::longestNamesWork() {
    // 250 bytes with the extension; every temporary name on the way must stay within 255. The
    // folder's name ends with a line feed, which the shell's $(...) would drop.
    QString base;
    // The character takes 3 bytes in UTF-8: 82 * 3 = 246, and 4 for the extension make 250.
    for (int i = 0; i < 82; ++i)
        base += QStringLiteral("曲");
    // The dash at the front could be taken for an option and $x for a variable, if the name were
    // passed on without care.
    const QString folder = freshFolder() + QStringLiteral("-$x \n");
    QVERIFY(QDir().mkdir(folder));
    const QString source = folder + QLatin1Char('/') + base + QStringLiteral(".wav");
    QCOMPARE(QFile::encodeName(QFileInfo(source).fileName()).size(), 250);
    TestSupport::writeWav(source, 0.5);
    const QString exe = makeSelfExtractor(source, LosslessTab);
    QVERIFY(!exe.isEmpty());

    const Run run = runProgram(exe);
    QVERIFY2(succeeded(run), qPrintable(run.errors));
    QCOMPARE(fileContents(QFileInfo(exe).absolutePath() + QLatin1Char('/') + base +
                          QStringLiteral(".wav")),
             fileContents(source));
}

// Needs no display: a QCoreApplication is enough for the processes and signals used here.
QTEST_GUILESS_MAIN(SelfExtractorTest)
#include "tst_SelfExtractor.moc"
