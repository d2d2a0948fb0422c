// Compresses the same 200 short WAV files through BatchRunner, one at a time and as many at once
// as there are cores, and through plain QProcess runs of the same commands back to back, and
// prints the wall times and their ratios. An optional argument sets the number of rounds.
#include "BatchRunner.h"
#include "Modes.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QThread>

#include "BenchSupport.h"
#include "TestSupport.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int FileCount = 200;

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    const int rounds = Bench::roundsFrom(argc, argv);
    QTemporaryDir dir;
    const QStringList paths = Bench::writeWavs(dir.path(), FileCount);
    const ToolPaths tools = TestSupport::realTools();
    const BatchOptions single;
    BatchOptions parallel = single;
    parallel.jobs = std::clamp(QThread::idealThreadCount(), JobCount::Minimum, JobCount::Maximum);

    const QList<Bench::EntryRun> commands = Bench::plannedRuns(paths, single, tools);

    const Bench::Step backToBack{QStringLiteral("plain QProcess back to back"),
                                 [&] { return Bench::timeBackToBack(commands); }};
    const auto runner = [&](const BatchOptions &settings) {
        return Bench::Step{QStringLiteral("BatchRunner %1 at once").arg(settings.jobs),
                           [&] { return Bench::timeRunner(paths, settings, tools); }};
    };
    const auto streams = Bench::Step{QStringLiteral("%1 plain streams").arg(parallel.jobs),
                                     [&] { return Bench::timeInStreams(commands, parallel.jobs); }};
    // The cases run apart, so that one at a time is not measured right after many.
    const QString files = QStringLiteral("%1 files").arg(FileCount);
    const double singleRatio =
        Bench::compareSteps(files, {backToBack, runner(single)}, rounds)[1].ratio;
    const auto parallelFigures =
        Bench::compareSteps(files, {backToBack, runner(parallel), streams}, rounds);
    std::printf("median ratio, 1 at once: %.3f (goal <= 1.02)\n", singleRatio);
    std::printf("median ratio, %d at once: %.3f (goal on 2 cores <= 0.55; the machine's own "
                "floor, %d plain streams: %.3f)\n",
                parallel.jobs, parallelFigures[1].ratio, parallel.jobs, parallelFigures[2].ratio);
    return 0;
}
