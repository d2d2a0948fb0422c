/*
 * Makes the inputs, tool paths and plans that tests hand to the batch code, and reads back what a
 * run leaves behind. Audio is either computed here byte by byte or made by sox and flac as child
 * processes, while a fake input is an empty file with a plan beside it. Writers without a result
 * end the program through qFatal when a file cannot be opened, so their callers check nothing.
 * InputFolder holds no folder until renew() has run, so its other methods must come after that.
 */
#include "TestSupport.h"

#include "AudioFiles.h"
#include "Modes.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <cmath>
#include <random>

namespace TestSupport {

void writeWav(const QString &path, double seconds, int channels, int sampleRate, unsigned seed) {
    // The cast drops a partial frame. One second of stereo at 44100 Hz is 44100 frames, or 176400
    // data bytes after the 44-byte header.
    const quint32 frames = quint32(seconds * sampleRate);
    const quint32 dataSize = frames * quint32(channels) * 2;
    QByteArray wav;
    wav.reserve(int(44 + dataSize));
    wav.append("RIFF");
    // The RIFF size leaves out its own 8-byte header: 4 bytes for WAVE, 24 for the fmt chunk and 8
    // for the data chunk's header make 36.
    putLe(wav, 36 + dataSize, 4);
    wav.append("WAVEfmt ");
    putLe(wav, 16, 4);
    putLe(wav, 1, 2); // PCM
    putLe(wav, quint32(channels), 2);
    putLe(wav, quint32(sampleRate), 4);
    putLe(wav, quint32(sampleRate * channels * 2), 4);
    putLe(wav, quint32(channels * 2), 2);
    putLe(wav, 16, 2);
    wav.append("data");
    putLe(wav, dataSize, 4);

    std::mt19937 noise(seed);
    std::uniform_int_distribution<int> jitter(-300, 300);
    for (quint32 frame = 0; frame < frames; ++frame) {
        for (int channel = 0; channel < channels; ++channel) {
            const double tone = std::sin(2 * M_PI * (440.0 + 110 * channel) * frame / sampleRate);
            // Tone and noise together stay within 8300 either way, so the 16-bit cast cannot
            // overflow. A negative sample keeps its two's complement bytes: -1 is stored as FF FF.
            putLe(wav, quint32(qint16(tone * 8000 + jitter(noise))) & 0xffff, 2);
        }
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(wav) != wav.size())
        qFatal("cannot write %s", qPrintable(path));
}

bool writeFlac(const QString &path, double seconds, int channels, int bits, int rate) {
    const QString wav = path + QStringLiteral(".wav");
    const bool written =
        runsCleanly(QStringLiteral("sox"),
                    {QStringLiteral("-n"), QStringLiteral("-r"), QString::number(rate),
                     QStringLiteral("-b"), QString::number(bits), QStringLiteral("-c"),
                     QString::number(channels), wav, QStringLiteral("synth"),
                     QString::number(seconds), QStringLiteral("sine"),
                     QStringLiteral("300-900")}) &&
        runsCleanly(QStringLiteral("flac"),
                    {QStringLiteral("-s"), QStringLiteral("-f"), QStringLiteral("-o"), path, wav});
    // The removal stands first because && would skip it after a failed tool and leave the WAV
    // behind. A WAV that cannot be removed also makes the result false.
    return QFile::remove(wav) && written;
}

QByteArray wavData(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray all = file.readAll();
    const qsizetype data = all.indexOf("data");
    // Skips the four letters and the 4-byte size: in a file from writeWav() the name is at 36, so
    // the samples start at 44. An unreadable file also gives an empty result, so check for that
    // before comparing two of them.
    return data < 0 ? QByteArray() : all.mid(data + 8);
}

ToolPaths realTools() {
    // The values fill ToolPaths by position, so their order must follow its fields.
    // findExecutable() gives an empty string for a tool that is not on PATH.
    return {QStandardPaths::findExecutable(QStringLiteral("wavpack")),
            QStandardPaths::findExecutable(QStringLiteral("wvunpack")),
            QStringLiteral(SORVANE_BINARY_DIR "/wvselfx"),
            QStandardPaths::findExecutable(QStringLiteral("flac")),
            QStandardPaths::findExecutable(QStringLiteral("wvgain"))};
}

QString fakeToolPath() {
    return QStringLiteral(SORVANE_FAKE_TOOL);
}

ToolPaths fakeTools() {
    return {fakeToolPath(), fakeToolPath(), fakeToolPath(), fakeToolPath(), fakeToolPath()};
}

void writePlan(const QString &path, const QStringList &lines) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    // The last line gets its line feed too, and an empty list still writes one blank line.
    file.write(lines.join(QLatin1Char('\n')).toUtf8() + '\n');
}

FileFacts nothingThere() {
    return {
        .exists = [](const QString &) { return false; },
        .writtenByRunning = [](const QString &) { return false; },
        .storedExtension = [](const QString &) { return QString(); },
        .flacStreamInfo = [](const QString &) { return std::optional<FlacStreamInfo>(); },
        .wavPackAudio = [](const QString &) { return std::optional<WavPackAudio>(); },
    };
}

std::optional<Command> plannedCommand(ModeTab tab, const ToolPaths &tools,
                                      const BatchOptions &settings, const QString &input,
                                      const FileFacts &facts) {
    // The result of modeOfTab() is dereferenced unchecked, so tab must be one that has a mode.
    const EntryPlan plan = planEntry(*modeOfTab(tab), input, settings, tools, facts);
    if (plan.action != EntryPlan::Action::Run)
        return std::nullopt;
    return plan.ExecCmd;
}

bool runsCleanly(const QString &program, const QStringList &arguments) {
    QProcess process;
    process.start(program, arguments);
    // The wait fails when the program cannot start or runs longer than 60 seconds; the QProcess
    // destructor then kills what still runs. The exit status is tested before the code because a
    // crashed program's exit code means nothing.
    return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

qint64 residentKiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        // From "VmRSS:   5120 kB" this cuts the label, trims the padding and takes the part before
        // the space, giving 5120.
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

bool waitUntil(const std::function<bool()> &condition, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    // The condition is tested before the deadline, so it runs at least once, even with a timeout
    // of 0, and one that already holds returns without handling events. The short sleep keeps the
    // loop from using a whole processor.
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QTest::qSleep(1);
    }
    return true;
}

QStringList filesIn(const QString &folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

QByteArray fileContents(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

bool InputFolder::renew() {
    // The new folder exists before the assignment deletes the old one, so their paths differ, and
    // any path taken from the old folder is dead afterwards.
    m_dir = std::make_unique<QTemporaryDir>();
    return m_dir->isValid();
}

QString InputFolder::path() const {
    return m_dir->path();
}

QString InputFolder::filePath(const QString &name) const {
    return m_dir->filePath(name);
}

QString InputFolder::fakeInput(const QString &name, const QStringList &plan) const {
    const QString path = filePath(name);
    // The unnamed QFile creates or empties the input and closes it again at the end of the
    // condition. The plan for a.wav then goes to a.wav.plan, where the fake tool looks first.
    if (!QFile(path).open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    writePlan(path + QStringLiteral(".plan"), plan);
    return path;
}

QString InputFolder::wav(const QString &name, double seconds) const {
    const QString path = filePath(name);
    writeWav(path, seconds);
    return path;
}

} // namespace TestSupport
