// Compresses the same 200 short WAV files through BatchRunner, one at a time and as many at once
// as there are cores, and through plain QProcess runs of the same commands back to back, and
// prints the wall times and their ratios.
#include "BatchRunner.h"
#include "CommandLines.h"
#include "JobList.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QThread>

#include "TestSupport.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int FileCount = 200;

qint64 timeRunner(const QStringList &paths, const RunSettings &settings) {
    JobList jobs;
    BatchRunner runner(&jobs, [&] { return settings; });
    runner.setRedirect(true);
    // A plain event loop, as the program runs it: polling would add its own latency.
    QEventLoop loop;
    QObject::connect(&runner, &BatchRunner::batchEnded, &loop, &QEventLoop::quit);
    jobs.append(paths);
    QElapsedTimer clock;
    clock.start();
    runner.start();
    loop.exec();
    const qint64 elapsed = clock.elapsed();
    for (int row = 0; row < jobs.count(); ++row) {
        if (jobs.entry(row).status != JobStatus::Done)
            qFatal("entry %d ended %s", row, qPrintable(jobs.entry(row).status.text()));
    }
    return elapsed;
}

qint64 timePlain(const QStringList &paths, const RunSettings &settings) {
    QList<Command> commands;
    for (const QString &path : paths)
        commands << *ExecForTab(settings, path);
    return TestSupport::timeBackToBack(commands);
}

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    QStringList paths;
    for (int i = 0; i < FileCount; ++i) {
        paths << dir.filePath(QStringLiteral("f%1.wav").arg(i));
        TestSupport::writeWav(paths.last(), 0.5, 2, 44100, unsigned(i));
    }
    RunSettings single;
    single.tools = TestSupport::realTools();
    RunSettings parallel = single;
    parallel.jobs = std::clamp(QThread::idealThreadCount(), MinJobs, MaxJobs);

    // Each case alternates with its own baseline, so that neither gains from a warmer cache,
    // and the cases run apart, so that one at a time is not measured right after many; the
    // median round speaks for the run, since other work on the machine shifts single rounds.
    const auto medianRatio = [&](const RunSettings &settings) {
        constexpr int Rounds = 5;
        std::vector<double> ratios;
        for (int round = 1; round <= Rounds; ++round) {
            const qint64 plain = timePlain(paths, single);
            const qint64 runner = timeRunner(paths, settings);
            ratios.push_back(double(runner) / double(plain));
            std::printf(
                "round %d: %d files, plain QProcess %lld ms, BatchRunner %d at once %lld ms, "
                "ratio %.3f\n",
                round, FileCount, static_cast<long long>(plain), settings.jobs,
                static_cast<long long>(runner), ratios.back());
        }
        std::sort(ratios.begin(), ratios.end());
        return ratios[Rounds / 2];
    };
    const double singleRatio = medianRatio(single);
    const double parallelRatio = medianRatio(parallel);
    std::printf("median ratio, 1 at once: %.3f (goal <= 1.02)\n", singleRatio);
    std::printf("median ratio, %d at once: %.3f (goal on 2 cores <= 0.55)\n", parallel.jobs,
                parallelRatio);
    return 0;
}
