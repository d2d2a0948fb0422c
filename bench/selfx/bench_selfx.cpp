// Extraction time of a self-extracting file against wvunpack on the same .wv: a 60-second stereo
// WAV, each tool run several times in turn, medians compared. Wall time suffers from whatever
// else the machine does; the children's CPU time (user + system) is the steadier figure.

#include "BenchSupport.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

namespace {

// An odd number, so that the median is a real middle run: index 5 of the 11 sorted values, with
// five on either side.
constexpr int Repetitions = 11;

struct Timing {
    double wallMs;
    double cpuMs;
};

// Runs one program to its end and gives both figures. The children's CPU counter takes in a child
// only once it has been waited for, so the second reading must follow waitForFinished. With one
// child at a time, the difference belongs to this run. A timeout, crash or nonzero exit code ends
// the benchmark.
Timing run(const QString &program, const QStringList &arguments) {
    QProcess process;
    const double cpuBefore = Bench::childrenCpuMs();
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        qFatal("%s failed: %s", qPrintable(program), process.readAllStandardError().constData());
    return {double(timer.nsecsElapsed()) / 1e6, Bench::childrenCpuMs() - cpuBefore};
}

// The member pointer picks the figure, so one function serves wall and CPU time. The values are
// copied out and the timings keep their order.
double median(const std::vector<Timing> &timings, double Timing::*figure) {
    std::vector<double> values;
    for (const Timing &timing : timings)
        values.push_back(timing.*figure);
    return Bench::median(values);
}

// Below 1 the self-extractor is the faster one: 105 ms against 100 ms gives 1.05, within the goal.
void printFigure(const char *name, const std::vector<Timing> &stub,
                 const std::vector<Timing> &unpacker, double Timing::*figure) {
    const double stubMs = median(stub, figure);
    const double unpackerMs = median(unpacker, figure);
    std::printf("  %-9s self-extractor %7.1f ms, wvunpack -y %7.1f ms, ratio %.2f (goal <= 1.10)\n",
                name, stubMs, unpackerMs, stubMs / unpackerMs);
}

// Ends the program on failure instead of giving an empty array, since two failed reads would
// compare as equal.
QByteArray contents(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return file.readAll();
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const ToolPaths tools = TestSupport::realTools();
    QTemporaryDir folder;
    const QString wav = folder.filePath(QStringLiteral("song.wav"));
    const QString wv = folder.filePath(QStringLiteral("song.wv"));
    const QString exe = folder.filePath(QStringLiteral("song.exe"));
    TestSupport::writeWav(wav, 60.0);
    // Kept in memory before any extraction overwrites song.wav; otherwise the check at the end
    // would compare the file with itself.
    const QByteArray source = contents(wav);
    // No output name is passed. The code counts on song.wv appearing beside the WAV, and reading
    // it below ends the program if it does not.
    run(tools.compressor, {QStringLiteral("-q"), QStringLiteral("-y"), wav});

    // The self-extractor is the stub's bytes followed directly by those of the .wv file.
    QFile joined(exe);
    if (!joined.open(QIODevice::WriteOnly) ||
        joined.write(contents(tools.selfExtractorStub) + contents(wv)) < 0)
        qFatal("cannot write %s", qPrintable(exe));
    // Closing writes out what is still buffered, and Linux refuses to execute a file that is open
    // for writing.
    joined.close();
    // A newly created file has no execute permission, without which the runs below could not start
    // it.
    joined.setPermissions(joined.permissions() | QFile::ExeOwner);

    const QString unpacked = folder.filePath(QStringLiteral("unpacked.wav"));
    std::vector<Timing> stub;
    std::vector<Timing> unpacker;
    for (int i = 0; i < Repetitions; ++i) {
        // song.wav already exists, and so does unpacked.wav from the second pass on, hence -y for
        // both tools.
        stub.push_back(run(exe, {QStringLiteral("-y")}));
        unpacker.push_back(
            run(tools.unpacker, {QStringLiteral("-y"), wv, QStringLiteral("-o"), unpacked}));
    }
    // The self-extractor restores song.wav in place of the source, which it has to equal.
    if (contents(wav) != source || contents(unpacked) != source)
        qFatal("the extracted files differ from the source");

    std::printf("60 s stereo WAV, median of %d runs\n", Repetitions);
    printFigure("wall time", stub, unpacker, &Timing::wallMs);
    printFigure("CPU time", stub, unpacker, &Timing::cpuMs);
    return 0;
}
