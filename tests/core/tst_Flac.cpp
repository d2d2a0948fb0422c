// FLAC in and out through the real flac, metaflac, wavpack and wvunpack, as a batch runs them:
// the audio must come out the same, proven by its MD5, and nothing unproven may stay.

#include "AudioFiles.h"
#include "BatchFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

using TestSupport::filesIn;
using TestSupport::writeFlac;

namespace {

// Builds small sound files with known properties, sends them through a Batch that uses the real
// tools, and judges the result by job status, log text, files left in the folder and decoded
// samples. Data functions supply the rows. The test functions write a source, set options, add it
// and run the batch, then decode input and output separately and compare the raw bytes. They share
// m_folder, which init() renews before a row runs. The source has to be written and damaged before
// the batch starts, and flacSamples() and wavPackSamples() must yield the same byte layout for
// their comparison to mean anything.
enum class Damage { None, NoSignature, AlteredSignature, BadFrame, Truncated };

// Where the MD5 sits in a FLAC that starts with its STREAMINFO block.
constexpr qint64 Md5Offset = 4 + 4 + 18;

QByteArray run(const QString &program, const QStringList &arguments, int *exitCode = nullptr) {
    QProcess process;
    // Standard error stays apart, so a tool's messages can't get mixed into the samples or the MD5
    // text returned from standard output.
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(program, arguments);
    // A timeout after 60 seconds or a failed start gives a warning and no more; the caller then
    // gets whatever output had arrived, possibly nothing.
    if (!process.waitForFinished(60000))
        qWarning("%s did not finish", qPrintable(program));
    if (exitCode)
        *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return process.readAllStandardOutput();
}

bool overwrite(const QString &path, qint64 offset, const QByteArray &bytes) {
    QFile file(path);
    // ReadWrite opens the file without emptying it, so the bytes around the patch survive. A write
    // that came out short counts as failure.
    return file.open(QIODevice::ReadWrite) && file.seek(offset) &&
           file.write(bytes) == bytes.size();
}

bool damage(const QString &path, Damage kind) {
    // Taken before anything is changed, as two of the cases place their damage relative to the
    // full length.
    const qint64 size = QFileInfo(path).size();
    switch (kind) {
    case Damage::None:
        return true;
    case Damage::NoSignature:
        // FLAC defines an MD5 of sixteen zero bytes as "not recorded". The patch covers bytes 26
        // to 41 and leaves the audio frames alone, so the file still decodes.
        return overwrite(path, Md5Offset, QByteArray(16, '\0'));
    case Damage::AlteredSignature:
        // The audio stays intact here too, but the stored sum no longer belongs to it; it reads as
        // 5a sixteen times, the text the mismatch row expects.
        return overwrite(path, Md5Offset, QByteArray(16, '\x5a'));
    case Damage::BadFrame:
        // Three fifths of the way in lies well past the headers. For a file of 100000 bytes the
        // patch runs from 60000 to 63999, and good frames follow it.
        return overwrite(path, size * 3 / 5, QByteArray(4000, '\xff'));
    case Damage::Truncated:
        // Keeps the first three fifths: of 100000 bytes, 60000 remain, while STREAMINFO still
        // promises the full number of samples.
        return QFile::resize(path, size * 3 / 5);
    }
    return false;
}

// The samples as flac decodes them and as wvunpack does, both raw; 8-bit samples come out of
// wvunpack unsigned, as WAV keeps them.
QByteArray flacSamples(const QString &path, int bits) {
    // Raw output has no header that could differ between the tools. Byte order and sign are fixed
    // to match what wvunpack writes, so equal audio gives equal bytes.
    return run(QStringLiteral("flac"),
               {QStringLiteral("-d"), QStringLiteral("-c"), QStringLiteral("-s"),
                QStringLiteral("--force-raw-format"), QStringLiteral("--endian=little"),
                bits == 8 ? QStringLiteral("--sign=unsigned") : QStringLiteral("--sign=signed"),
                path});
}

QByteArray wavPackSamples(const QString &path) {
    // With a .wvc beside the .wv, wvunpack reads it as well, so a hybrid pair decodes to the
    // lossless samples.
    return run(QStringLiteral("wvunpack"), {QStringLiteral("-q"), QStringLiteral("--raw"), path,
                                            QStringLiteral("-o"), QStringLiteral("-")});
}

QByteArray metaflacMd5(const QString &path) {
    // metaflac ends its line with a newline; it is trimmed off so that the hex digits can be
    // searched for inside a log.
    return run(QStringLiteral("metaflac"), {QStringLiteral("--show-md5sum"), path}).trimmed();
}

// Whether a running process has path among its arguments.
bool runsWith(const QString &path) {
    // The kernel keeps arguments as bytes, so the path is put into the file system's encoding
    // before it is compared.
    const QByteArray argument = QFile::encodeName(path);
    for (const QString &pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
        // Process folders have numeric names; others, such as "self", are passed over. A process
        // that ends during the scan fails to open and is skipped. Splitting at the NUL bytes
        // compares whole arguments, so a longer path that merely begins with this one doesn't
        // match.
        if (pid.front().isDigit() && cmdline.open(QIODevice::ReadOnly) &&
            cmdline.readAll().split('\0').contains(argument))
            return true;
    }
    return false;
}

} // namespace

// Test columns and QFETCH store these enums through Qt's meta types. The macro has to stand at
// global scope, hence after the unnamed namespace is closed.
Q_DECLARE_METATYPE(Damage)
Q_DECLARE_METATYPE(ExistingFiles)

class TestFlac : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before each data row, not just once per function. The exact folder
    // listings checked below depend on no file surviving from an earlier row.
    void init();
    void flacIntoWavPack_data();
    void flacIntoWavPack();
    void sourceOptionsActOnTheFlac_data();
    void sourceOptionsActOnTheFlac();
    void wavPackIntoFlacAndBack_data();
    void wavPackIntoFlacAndBack();
    void existingFilesChoiceApplies_data();
    void existingFilesChoiceApplies();
    void selfExtractorGivesBackTheDecodedWav();
    void missingFlacHaltsTheBatch();
    void breakEndsBothTools_data();
    void breakEndsBothTools();

private:
    TestSupport::InputFolder m_folder;
};

void TestFlac::init() {
    QVERIFY(m_folder.renew());
}

void TestFlac::flacIntoWavPack_data() {
    QTest::addColumn<int>("tab");
    QTest::addColumn<int>("bits");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("rate");
    QTest::addColumn<Damage>("damage");
    // What the log says of the signature; for a failure, what the tooltip says.
    QTest::addColumn<QString>("expected");

    const QString match = QStringLiteral("音声の MD5 が一致しました");
    const QString noSignature = QStringLiteral("照合できる MD5 署名がないため");
    // The sources are listed once and crossed with the two tabs below: 10 sources on 2 tabs make
    // 20 rows, named like "hybrid, mono".
    const struct {
        const char *name;
        int bits, channels, rate;
        Damage damage;
        QString expected;
    } sources[] = {
        {"16-bit stereo", 16, 2, 44100, Damage::None, match},
        {"24-bit", 24, 2, 48000, Damage::None, match},
        {"mono", 16, 1, 44100, Damage::None, match},
        {"6 channels", 24, 6, 48000, Damage::None, match},
        {"96 kHz", 24, 2, 96000, Damage::None, match},
        {"8-bit", 8, 2, 22050, Damage::None, match},
        {"without MD5", 16, 2, 44100, Damage::NoSignature, noSignature},
        {"altered MD5", 16, 2, 44100, Damage::AlteredSignature,
         QStringLiteral("音声の MD5 が一致しません: 元 5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a、出力 ")},
        {"bad frame", 16, 2, 44100, Damage::BadFrame, QStringLiteral("ERROR while decoding data")},
        {"truncated", 16, 2, 44100, Damage::Truncated, QStringLiteral("ERROR during decoding")},
    };
    // The tab travels as an int to fit its column; the test turns it back into a ModeTab.
    for (const int tab : {int(LosslessTab), int(HybridTab)}) {
        for (const auto &source : sources) {
            QTest::addRow("%s, %s", tab == LosslessTab ? "lossless" : "hybrid", source.name)
                << tab << source.bits << source.channels << source.rate << source.damage
                << source.expected;
        }
    }
}

void TestFlac::flacIntoWavPack() {
    QFETCH(int, tab);
    QFETCH(int, bits);
    QFETCH(int, channels);
    QFETCH(int, rate);
    QFETCH(Damage, damage);
    QFETCH(QString, expected);
    // The extension is in capitals on purpose: the file must still be taken for a FLAC, and its
    // output must be Tone.wv.
    const QString source = m_folder.filePath(QStringLiteral("Tone.FLAC"));
    QVERIFY(writeFlac(source, 2.0, channels, bits, rate));
    // The leading :: is needed because the fetched variable damage hides the function of the same
    // name.
    QVERIFY(::damage(source, damage));

    Batch batch;
    batch.tools = TestSupport::realTools();
    batch.settings.activeTab = ModeTab(tab);
    batch.add({source});
    QVERIFY(batch.runToEnd());
    const QString log = batch.jobs.logText(0);
    // A missing signature isn't a failure: the file converts and the log says that nothing could
    // be compared. The other three kinds of damage must end in an error.
    const bool fails = damage != Damage::None && damage != Damage::NoSignature;
    if (fails) {
        // Nothing but the source is left.
        QCOMPARE(batch.statuses(), QStringList{Status::Error});
        QVERIFY2(batch.tooltip(0).contains(expected), qPrintable(batch.tooltip(0) + log));
        // The exact listing also catches a partial .wv, a .wvc or a temporary file left behind by
        // the failed job.
        QCOMPARE(filesIn(m_folder.path()), QStringList{QStringLiteral("Tone.FLAC")});
        return;
    }
    QVERIFY2(batch.statuses() == QStringList{Status::Done}, qPrintable(log));
    QVERIFY2(log.contains(expected), qPrintable(log));
    QStringList written = {QStringLiteral("Tone.FLAC"), QStringLiteral("Tone.wv")};
    // The hybrid tab must write the correction file as well; without it the sample comparison at
    // the end could not hold, as a .wv alone is lossy there.
    if (tab == HybridTab)
        written << QStringLiteral("Tone.wvc");
    QCOMPARE(filesIn(m_folder.path()), written);
    const QByteArray samples = flacSamples(source, bits);
    // Had flac failed, its output would be empty and could equal an equally empty result from
    // wvunpack, so the comparison would pass without proving anything.
    QVERIFY(!samples.isEmpty());
    QVERIFY(wavPackSamples(m_folder.filePath(QStringLiteral("Tone.wv"))) == samples);
}

// Deletion is tied to proof: of the three rows that ask for it, just the one with a matching MD5
// loses its source. A missing signature still gives an output but keeps the source, and a mismatch
// gives neither output nor deletion.
void TestFlac::sourceOptionsActOnTheFlac_data() {
    QTest::addColumn<bool>("deleteSource");
    QTest::addColumn<bool>("copyTimeStamp");
    QTest::addColumn<Damage>("damage");
    QTest::addColumn<bool>("sourceKept");
    QTest::addColumn<QString>("logged");

    QTest::newRow("delete, proven") << true << false << Damage::None << false
                                    << QStringLiteral("ソースファイルを削除しました: ");
    QTest::newRow("delete, nothing to compare")
        << true << false << Damage::NoSignature << true
        << QStringLiteral("音声を照合できないため、ソースファイルを残しました: ");
    QTest::newRow("delete, mismatch") << true << false << Damage::AlteredSignature << true
                                      << QStringLiteral("音声の MD5 が一致しません");
    QTest::newRow("time stamp") << false << true << Damage::None << true << QString();
}

void TestFlac::sourceOptionsActOnTheFlac() {
    QFETCH(bool, deleteSource);
    QFETCH(bool, copyTimeStamp);
    QFETCH(Damage, damage);
    QFETCH(bool, sourceKept);
    QFETCH(QString, logged);
    // The name starts like an option and contains a blank, so the job succeeds only if the tools
    // receive it as one file name.
    const QString source = m_folder.filePath(QStringLiteral("-d name.flac"));
    QVERIFY(writeFlac(source, 1.0, 2, 16, 44100));
    QVERIFY(::damage(source, damage));
    // 400 days back puts the source's time far from that of a freshly written output, so the two
    // can't agree by chance.
    const QDateTime sourceTime = QDateTime::currentDateTime().addDays(-400);
    {
        // Setting a time needs an open file, and ReadWrite leaves the content as it is. The
        // enclosing block closes the file before the batch gets to it.
        QFile file(source);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(sourceTime, QFileDevice::FileModificationTime));
    }

    Batch batch;
    batch.tools = TestSupport::realTools();
    batch.settings.lossless.deleteSource = deleteSource;
    batch.settings.lossless.copyTimeStamp = copyTimeStamp;
    batch.add({source});
    QVERIFY(batch.runToEnd());
    QCOMPARE(QFile::exists(source), sourceKept);
    const QString log = batch.jobs.logText(0);
    QVERIFY2(log.contains(logged), qPrintable(log));
    const QString output = m_folder.filePath(QStringLiteral("-d name.wv"));
    // After a mismatch there must be no output, so there is no time to compare either.
    if (damage == Damage::AlteredSignature) {
        QVERIFY(!QFile::exists(output));
        return;
    }
    // Compared with the remembered time, because the source may have been deleted by now. Two
    // seconds allow for coarse file system times; without copying, the drift is about
    // 34,560,000,000 ms, so the test reads false, as copyTimeStamp does.
    const qint64 drift = QFileInfo(output).lastModified().msecsTo(sourceTime);
    QCOMPARE(std::abs(drift) < 2000, copyTimeStamp);
}

void TestFlac::wavPackIntoFlacAndBack_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("bits");
    QTest::addColumn<QString>("logged"); // the proof, or why it was skipped

    const QString match = QStringLiteral("音声の MD5 が一致しました");
    QTest::newRow("16-bit stereo") << "a.wav" << 2 << 16 << match;
    QTest::newRow("24-bit 6 channels") << "b.wav" << 6 << 24 << match;
    QTest::newRow("AIFF") << "c.aiff" << 1 << 16 << match;
    QTest::newRow("8-bit") << "d.wav" << 1 << 8 << QStringLiteral("照合できる MD5 署名がないため");
    // One bit per sample marks DSD, and the test branches on that number. This row expects a
    // skipped job, while the 8-bit row above expects a finished one without an MD5 comparison.
    QTest::newRow("DSD") << "e.dsf" << 2 << 1 << QStringLiteral("DSD の音声は FLAC に書けません");
}

void TestFlac::wavPackIntoFlacAndBack() {
    QFETCH(QString, name);
    QFETCH(int, channels);
    QFETCH(int, bits);
    QFETCH(QString, logged);
    const QString source = m_folder.filePath(name);
    QVERIFY(TestSupport::writeAudioFile(source, 1.0, channels, bits));
    const QString stem = QFileInfo(source).completeBaseName();
    const QString packed = m_folder.filePath(stem + QStringLiteral(".wv"));
    // -m makes wavpack store the MD5 of the audio; without it the rows that expect a match would
    // have nothing to be compared with.
    QVERIFY(TestSupport::runsCleanly(
        QStringLiteral("wavpack"),
        {QStringLiteral("-q"), QStringLiteral("-m"), source, QStringLiteral("-o"), packed}));
    // With the original gone, the FLAC can come from nothing but the WavPack file.
    QVERIFY(QFile::remove(source));

    Batch batch;
    batch.tools = TestSupport::realTools();
    batch.settings.activeTab = UnpackTab;
    batch.settings.unpackFormat = UnpackFormat::Flac;
    batch.add({packed});
    QVERIFY(batch.runToEnd());
    const QString log = batch.jobs.logText(0);
    QVERIFY2(log.contains(logged), qPrintable(log));
    const QString flac = m_folder.filePath(stem + QStringLiteral(".flac"));
    // DSD must be turned down before a FLAC appears, and the tooltip must be the reason itself,
    // not merely contain it.
    if (bits == 1) {
        QCOMPARE(batch.statuses(), QStringList{Status::Skipped});
        QCOMPARE(batch.tooltip(0), logged);
        QVERIFY(!QFile::exists(flac));
        return;
    }
    QCOMPARE(batch.statuses(), QStringList{Status::Done});
    // Decodes both files afresh, so the result doesn't rest on the batch's own claim in the log.
    QCOMPARE(flacSamples(flac, bits), wavPackSamples(packed));

    // The log shows the two commands a user would paste, not the wrapper that runs flac; pasted,
    // they write the same FLAC.
    const QStringList commands = log.split(QLatin1Char('\n')).filter(QRegularExpression("^\\$ "));
    QCOMPARE(commands.size(), 1);
    // Drops the "$ " prompt, two characters, leaving a line a shell can run.
    const QString pipeline = commands.first().sliced(2);
    QVERIFY2(pipeline.startsWith(batch.tools.unpacker + QLatin1Char(' ')), qPrintable(pipeline));
    QVERIFY2(pipeline.contains(QStringLiteral(" | ") + batch.tools.flac + QLatin1Char(' ')),
             qPrintable(pipeline));
    QVERIFY2(!pipeline.contains(QStringLiteral("/bin/sh")), qPrintable(pipeline));
    QVERIFY2(log.contains(QStringLiteral("wvunpack: 終了コード 0、flac: 終了コード 0")),
             qPrintable(log));
    // The batch's FLAC has to go first, or the comparison after the pasted command could pass on
    // the old file.
    QVERIFY(QFile::remove(flac));
    QVERIFY(TestSupport::runsCleanly(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), pipeline}));
    QCOMPARE(flacSamples(flac, bits), wavPackSamples(packed));

    // And back into WavPack from the FLAC, proven again.
    QVERIFY(QFile::remove(packed));
    // Empties the job list so that index 0, which logText() and the status list refer to, is the
    // job for the way back.
    batch.jobs.clear();
    batch.settings.activeTab = LosslessTab;
    batch.add({flac});
    QVERIFY(batch.runToEnd());
    QCOMPARE(batch.statuses(), QStringList{Status::Done});
    QCOMPARE(wavPackSamples(packed), flacSamples(flac, bits));
    // The 8-bit row is left out, since its log isn't expected to show a sum. For the others the
    // very digits stored in the FLAC must appear.
    if (bits > 8)
        QVERIFY(batch.jobs.logText(0).contains(QString::fromLatin1(metaflacMd5(flac))));
}

void TestFlac::existingFilesChoiceApplies_data() {
    QTest::addColumn<bool>("intoFlac");
    QTest::addColumn<ExistingFiles>("choice");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("written"); // the file holding the new output; empty for none

    for (const bool intoFlac : {false, true}) {
        const char *direction = intoFlac ? "into FLAC" : "into WavPack";
        const QString output = intoFlac ? QStringLiteral("b.flac") : QStringLiteral("a.wv");
        const QString numbered =
            intoFlac ? QStringLiteral("b (2).flac") : QStringLiteral("a (2).wv");
        // The column is a QString and the row data must have exactly that type, hence the explicit
        // conversion of the status. Two directions with three choices give six rows.
        QTest::addRow("%s, replace", direction)
            << intoFlac << ExistingFiles::Replace << QString(Status::Done) << output;
        QTest::addRow("%s, skip", direction)
            << intoFlac << ExistingFiles::Skip << QString(Status::Skipped) << QString();
        QTest::addRow("%s, keep both", direction)
            << intoFlac << ExistingFiles::KeepBoth << QString(Status::Done) << numbered;
    }
}

void TestFlac::existingFilesChoiceApplies() {
    QFETCH(bool, intoFlac);
    QFETCH(ExistingFiles, choice);
    QFETCH(QString, status);
    QFETCH(QString, written);
    // a.flac compresses to a.wv; b.wv unpacks to b.flac. The output's name is taken already.
    const QString flac = m_folder.filePath(QStringLiteral("a.flac"));
    // Needed in both directions: it is the source on the way into WavPack, the origin of b.wv on
    // the way into FLAC, and the reference for the samples at the end.
    QVERIFY(writeFlac(flac, 0.5, 2, 16, 44100));
    const QString source = intoFlac ? m_folder.filePath(QStringLiteral("b.wv")) : flac;
    // The shell takes the arguments after its script as $0 and $1. Quoted there, the paths need no
    // escaping of their own.
    if (intoFlac)
        QVERIFY(TestSupport::runsCleanly(
            QStringLiteral("sh"),
            {QStringLiteral("-c"),
             QStringLiteral("flac -d -c -s \"$0\" | wavpack -q -m - -o \"$1\""), flac, source}));
    const QString taken =
        m_folder.filePath(intoFlac ? QStringLiteral("b.flac") : QStringLiteral("a.wv"));
    {
        QFile file(taken);
        // Five recognisable bytes that are no audio: finding them later shows that the file was
        // left alone.
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("taken") == 5);
    }

    Batch batch;
    batch.tools = TestSupport::realTools();
    batch.settings.existing = choice;
    batch.settings.activeTab = intoFlac ? UnpackTab : LosslessTab;
    batch.settings.unpackFormat = UnpackFormat::Flac;
    batch.add({source});
    QVERIFY(batch.runToEnd());
    QVERIFY2(batch.statuses() == QStringList{status}, qPrintable(batch.jobs.logText(0)));
    if (written.isEmpty()) {
        QCOMPARE(TestSupport::fileContents(taken), QByteArray("taken"));
        return;
    }
    // Keeping both writes to a numbered name such as "a (2).wv", so the old file must still hold
    // its marker. With replace the names are equal, and decoding the output below shows that the
    // marker is gone.
    if (written != QFileInfo(taken).fileName())
        QCOMPARE(TestSupport::fileContents(taken), QByteArray("taken"));
    const QString output = m_folder.filePath(written);
    QCOMPARE(intoFlac ? flacSamples(output, 16) : wavPackSamples(output), flacSamples(flac, 16));
}

void TestFlac::selfExtractorGivesBackTheDecodedWav() {
    const QString source = m_folder.filePath(QStringLiteral("a.flac"));
    QVERIFY(writeFlac(source, 1.0, 2, 24, 48000));
    Batch batch;
    batch.tools = TestSupport::realTools();
    batch.settings.lossless.selfExtractor = true;
    batch.add({source});
    QVERIFY(batch.runToEnd());
    const QString log = batch.jobs.logText(0);
    QVERIFY2(batch.statuses() == QStringList{Status::Done}, qPrintable(log));
    QVERIFY2(log.contains(QStringLiteral(
                 "自己展開実行ファイルが復元するのは、FLAC をデコードした WAV です")),
             qPrintable(log));

    // Run where it is, it writes a.wav beside itself.
    const QString unpacked = m_folder.filePath(QStringLiteral("unpacked"));
    QVERIFY(QDir().mkpath(unpacked));
    const QString exe = unpacked + QStringLiteral("/a.exe");
    // Moved into a folder of its own, which is also the working directory, so the a.wav it writes
    // is found there and can't be confused with the source's files.
    QVERIFY(QFile::rename(m_folder.filePath(QStringLiteral("a.exe")), exe));
    QProcess stub;
    stub.setWorkingDirectory(unpacked);
    stub.start(exe, {});
    QVERIFY(stub.waitForFinished(60000));
    QCOMPARE(stub.exitCode(), 0);
    const QString wav = unpacked + QStringLiteral("/a.wav");
    // Compares just the audio data of the WAV, as flacSamples() returns no header.
    QCOMPARE(TestSupport::wavData(wav), flacSamples(source, 24));
}

void TestFlac::missingFlacHaltsTheBatch() {
    const QString source = m_folder.filePath(QStringLiteral("a.flac"));
    QVERIFY(writeFlac(source, 0.5, 2, 16, 44100));
    Batch batch;
    batch.tools = TestSupport::realTools();
    // A path inside the test's own folder where nothing was written, so starting flac must fail
    // even where flac is installed.
    batch.tools.flac = m_folder.filePath(QStringLiteral("no-such-flac"));
    batch.add({source});
    // start() is used without waiting: the checks follow at once, so the failure and the halt must
    // already have happened when it returns.
    batch.start();
    // wavpack started first and waits for a stream that never comes: it must be ended, too.
    QCOMPARE(batch.failures.size(), 1);
    QCOMPARE(batch.runner.state(), BatchRunner::State::Halted);
    QVERIFY(!batch.runner.childRunning());
    // The output path serves to recognise a wavpack still running, independently of what the
    // runner reports about its child.
    QVERIFY(!runsWith(m_folder.filePath(QStringLiteral("a.wv"))));
    QCOMPARE(filesIn(m_folder.path()), QStringList{QStringLiteral("a.flac")});
    QVERIFY2(batch.jobs.logText(0).contains(QStringLiteral("起動できません: ")),
             qPrintable(batch.jobs.logText(0)));
}

void TestFlac::breakEndsBothTools_data() {
    QTest::addColumn<bool>("intoFlac");
    QTest::newRow("FLAC into WavPack") << false;
    QTest::newRow("WavPack into FLAC") << true;
}

void TestFlac::breakEndsBothTools() {
    QFETCH(bool, intoFlac);
    // Long and slow enough to be under way when the break comes.
    const QString flac = m_folder.filePath(QStringLiteral("long.flac"));
    const QString packed = m_folder.filePath(QStringLiteral("long.wv"));
    // 120 seconds of 16-bit stereo at 44100 Hz are 21,168,000 bytes of samples.
    QVERIFY(writeFlac(flac, 120.0, 2, 16, 44100));
    Batch batch;
    batch.tools = TestSupport::realTools();
    if (intoFlac) {
        QVERIFY(TestSupport::runsCleanly(
            QStringLiteral("sh"),
            {QStringLiteral("-c"), QStringLiteral("flac -d -c -s \"$0\" | wavpack -q - -o \"$1\""),
             flac, packed}));
        // Frees the output's name and leaves long.wv as the one file in the folder, so the later
        // listing would reveal a partial FLAC.
        QVERIFY(QFile::remove(flac));
        batch.settings.activeTab = UnpackTab;
        batch.settings.unpackFormat = UnpackFormat::Flac;
        batch.add({packed});
    } else {
        batch.settings.lossless.mode = LosslessMode::VeryHigh;
        batch.settings.lossless.useExtraOptions = true;
        // Very high mode with -x6 makes wavpack slow enough for a break to land in the middle of
        // the encoding.
        batch.settings.lossless.extraOptions = QStringLiteral("-x6");
        batch.add({flac});
    }
    // Taken after the setup and before the start, so it holds the source alone; after the break
    // the folder must look the same.
    const QStringList before = filesIn(m_folder.path());
    batch.start();
    // Waiting for at least 1 percent shows that audio is already flowing; a break before that
    // could miss the state under test.
    QVERIFY(TestSupport::waitUntil([&batch] {
        return batch.jobs.entry(0).status.kind() == JobStatus::Percentage &&
               batch.jobs.entry(0).status.percent() >= 1;
    }));
    batch.runner.requestBreak();
    // The break takes effect in its own time, so files and processes are checked only after the
    // batch reports its end.
    QVERIFY(TestSupport::waitUntil([&batch] { return !batch.running; }));
    QCOMPARE(batch.statuses(), QStringList{Status::Interrupted});
    QCOMPARE(filesIn(m_folder.path()), before);
    // Neither tool runs on.
    QVERIFY(!runsWith(flac));
    QVERIFY(!runsWith(packed));
}

// Runs the tests with a QCoreApplication, which needs no display. The moc file is included after
// it because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestFlac)
#include "tst_Flac.moc"
