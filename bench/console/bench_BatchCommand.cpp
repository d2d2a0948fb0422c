// Runs the same 60 WAV files through sorvane-batch, started as a script starts it (its settings
// from a file of its own, its lines read from a pipe), and through the same wavpack calls without
// it: at one job against the calls back to back, and at as many jobs as cores against as many
// plain streams of them. Prints the wall times and their ratios; the program's start, its
// settings and its lines are part of its time. An optional argument sets the number of rounds.
#include "BatchOptions.h"
#include "CodecTools.h"
#include "SettingsFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include "BenchSupport.h"
#include "TestSupport.h"

#include <algorithm>
#include <cstdio>

namespace {

// Sized so that a round takes a few seconds: at wavpack's very high mode, the archiving choice,
// each file takes about a twentieth of a second one at a time; at as many at once as there are
// cores, with the extra processing of -x3 as well, so that each stream's few files run long
// enough for the work to outweigh the program's start, as songs of some minutes would.
constexpr int FileCount = 60;
constexpr double FileSeconds = 10.0;

qint64 timeCommand(const QStringList &arguments) {
    QProcess command;
    QElapsedTimer clock;
    clock.start();
    command.start(QStringLiteral(SORVANE_BATCH), arguments);
    command.waitForFinished(-1);
    const qint64 elapsed = clock.elapsed();
    if (command.exitStatus() != QProcess::NormalExit || command.exitCode() != 0)
        qFatal("sorvane-batch failed: %s", command.readAllStandardError().constData());
    return elapsed;
}

QString settingsFile(const QTemporaryDir &dir, const QString &name,
                     const WindowSettings &settings) {
    const QString file = dir.filePath(name);
    if (SettingsFile::save(file, settings))
        qFatal("cannot write %s", qPrintable(file));
    return file;
}

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    const int rounds = Bench::roundsFrom(argc, argv);
    QTemporaryDir dir;
    QStringList paths;
    for (int i = 0; i < FileCount; ++i) {
        paths << QDir(dir.path()).filePath(QStringLiteral("f%1.wav").arg(i));
        TestSupport::writeWav(paths.last(), FileSeconds, 2, 44100, unsigned(i));
    }
    // The options of a first start but the mode, as the plain calls are planned.
    WindowSettings options;
    options.lossless.mode = LosslessMode::VeryHigh;
    WindowSettings extra = options;
    extra.lossless.useExtraOptions = true;
    extra.lossless.extraOptions = QStringLiteral("-x3");
    const ToolPaths tools = ToolPaths::locate(QStringLiteral(SORVANE_BATCH_DIR));
    const QString single = settingsFile(dir, QStringLiteral("single.ini"), options);
    const QString parallel = settingsFile(dir, QStringLiteral("parallel.ini"), extra);
    const QList<Bench::EntryRun> singleCalls = Bench::plannedRuns(paths, options, tools);
    const QList<Bench::EntryRun> parallelCalls = Bench::plannedRuns(paths, extra, tools);
    const int cores = std::clamp(QThread::idealThreadCount(), JobCount::Minimum, JobCount::Maximum);
    std::printf("each file, 1 at once: $ %s\neach file, %d at once: $ %s\n",
                qPrintable(singleCalls.first().tool.displayText()), cores,
                qPrintable(parallelCalls.first().tool.displayText()));

    const auto command = [&](const QString &settings, int jobs) {
        return Bench::Step{QStringLiteral("sorvane-batch --jobs %1").arg(jobs), [&, jobs] {
                               return timeCommand(QStringList{QStringLiteral("--settings"),
                                                              settings, QStringLiteral("--jobs"),
                                                              QString::number(jobs)} +
                                                  paths);
                           }};
    };
    const QString files = QStringLiteral("%1 WAV files of %2 s").arg(FileCount).arg(FileSeconds);
    // The cases run apart, so that one at a time is not measured right after many.
    const auto one = Bench::compareSteps(files,
                                         {{QStringLiteral("plain calls back to back"),
                                           [&] { return Bench::timeBackToBack(singleCalls); }},
                                          command(single, 1)},
                                         rounds);
    const auto many =
        Bench::compareSteps(files,
                            {{QStringLiteral("%1 plain streams").arg(cores),
                              [&] { return Bench::timeInStreams(parallelCalls, cores); }},
                             command(parallel, cores)},
                            rounds);
    std::printf("median ratio, 1 at once: %.3f (aim <= 1.01); plain calls %.1f ms per file\n",
                one[1].ratio, one[0].wallMs / FileCount);
    std::printf("median ratio, %d at once against %d plain streams: %.3f (aim <= 1.02); plain "
                "streams %.1f ms per file\n",
                cores, cores, many[1].ratio, many[0].wallMs / FileCount);
    return 0;
}
