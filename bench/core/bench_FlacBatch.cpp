// Compresses the same 100 short FLAC files through BatchRunner, where flac decodes each into
// wavpack through a pipe and the runner proves the audio by its MD5, and through the same two
// commands joined by a plain QProcess pipe without Sorvane: one at a time against the pipes back
// to back, and as many at once as there are cores against as many plain streams of pipes.
// Prints the wall times and their ratios. An optional argument sets the number of rounds.
#include "BatchRunner.h"
#include "EntryPlan.h"
#include "FlacStreamInfo.h"
#include "Modes.h"
#include "RestoredExtension.h"
#include "WavPackAudio.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include "BenchSupport.h"
#include "TestSupport.h"

#include <algorithm>
#include <cstdio>

namespace {

// Sized so that a round of one at a time takes a few seconds.
constexpr int FileCount = 100;
constexpr double FileSeconds = 2.0;
// More than the other benchmarks: each round is short, and the machine is shared.
constexpr int DefaultRounds = 7;

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    const int rounds = Bench::roundsFrom(argc, argv, DefaultRounds);
    QTemporaryDir dir;
    const QStringList paths = Bench::writeShortFlacs(dir.path(), FileCount, FileSeconds);
    const ToolPaths tools = TestSupport::realTools();
    const BatchOptions single;
    BatchOptions parallel = single;
    parallel.jobs = std::clamp(QThread::idealThreadCount(), JobCount::Minimum, JobCount::Maximum);
    const QList<Bench::EntryRun> pipes = Bench::plannedRuns(paths, single, tools);
    std::printf("each file: $ %s | %s\n", qPrintable(pipes.first().feeder->displayText()),
                qPrintable(pipes.first().tool.displayText()));

    const auto streams = [&](int count) {
        return count == 1 ? Bench::Step{QStringLiteral("plain pipes back to back"),
                                        [&] { return Bench::timeBackToBack(pipes); }}
                          : Bench::Step{QStringLiteral("%1 plain streams of pipes").arg(count),
                                        [&, count] { return Bench::timeInStreams(pipes, count); }};
    };
    const auto runner = [&](const BatchOptions &settings) {
        return Bench::Step{QStringLiteral("BatchRunner %1 at once").arg(settings.jobs),
                           [&] { return Bench::timeRunner(paths, settings, tools); }};
    };
    // The cases run apart, so that one at a time is not measured right after many.
    const QString files = QStringLiteral("%1 FLAC files of %2 s").arg(FileCount).arg(FileSeconds);
    const auto singleFigures = Bench::compareSteps(files, {streams(1), runner(single)}, rounds);
    const auto parallelFigures =
        Bench::compareSteps(files, {streams(parallel.jobs), runner(parallel)}, rounds);
    std::printf("medians of %d rounds on %d cores\n", rounds, QThread::idealThreadCount());
    std::printf("median ratio, 1 at once: %.3f (goal <= 1.03); plain pipes %.1f ms per file\n",
                singleFigures[1].ratio, singleFigures[0].wallMs / FileCount);
    std::printf("median ratio, %d at once against %d plain streams: %.3f (goal: at the machine's "
                "floor); plain streams %.1f ms per file\n",
                parallel.jobs, parallel.jobs, parallelFigures[1].ratio,
                parallelFigures[0].wallMs / FileCount);
    return 0;
}
