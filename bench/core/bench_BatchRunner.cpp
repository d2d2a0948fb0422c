// Compresses the same 200 short WAV files through BatchRunner, one at a time and as many at once
// as there are cores, and through plain QProcess runs of the same commands back to back, and
// prints the wall times and their ratios.
#include "BatchRunner.h"
#include "JobList.h"
#include "Modes.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QThread>

#include "BenchSupport.h"
#include "TestSupport.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int FileCount = 200;

qint64 timeRunner(const QStringList &paths, const RunSettings &settings) {
    JobList jobs;
    BatchRunner runner(&jobs, [&] { return settings; });
    // A plain event loop, as the program runs it: polling would add its own latency.
    QEventLoop loop;
    QObject::connect(&runner, &BatchRunner::batchEnded, &loop, &QEventLoop::quit);
    jobs.append(paths);
    QElapsedTimer clock;
    clock.start();
    runner.start();
    loop.exec();
    const qint64 elapsed = clock.elapsed();
    Bench::requireAllDone(jobs);
    return elapsed;
}

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QStringList paths = Bench::writeShortWavs(dir.path(), FileCount);
    RunSettings single;
    single.tools = TestSupport::realTools();
    RunSettings parallel = single;
    parallel.jobs = std::clamp(QThread::idealThreadCount(), MinJobs, MaxJobs);

    QList<Command> commands;
    for (const QString &path : paths)
        commands << *modeOfTab(single.activeTab)->ExecCmd(single, path);

    // The cases run apart, so that one at a time is not measured right after many.
    const auto ratioOf = [&](const RunSettings &settings) {
        return Bench::medianRatio(
            QStringLiteral("%1 files, BatchRunner %2 at once").arg(FileCount).arg(settings.jobs),
            [&] { return TestSupport::timeBackToBack(commands); },
            [&] { return timeRunner(paths, settings); });
    };
    const double singleRatio = ratioOf(single);
    const double parallelRatio = ratioOf(parallel);
    const double floorRatio = Bench::medianRatio(
        QStringLiteral("%1 files, %2 plain streams at once").arg(FileCount).arg(parallel.jobs),
        [&] { return TestSupport::timeBackToBack(commands); },
        [&] { return Bench::timeInStreams(commands, parallel.jobs); });
    std::printf("median ratio, 1 at once: %.3f (goal <= 1.02)\n", singleRatio);
    std::printf("median ratio, %d at once: %.3f (goal on 2 cores <= 0.55; the machine's own "
                "floor, %d plain streams: %.3f)\n",
                parallel.jobs, parallelRatio, parallel.jobs, floorRatio);
    return 0;
}
