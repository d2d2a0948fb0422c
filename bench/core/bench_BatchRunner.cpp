// Compresses the same 200 short WAV files through BatchRunner and through plain QProcess runs
// of the same commands, and prints both wall times and what the runner adds.
#include "BatchRunner.h"
#include "ChildProcess.h"
#include "CommandLines.h"
#include "JobList.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>

#include "TestSupport.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int FileCount = 200;

qint64 timeRunner(const QStringList &paths, const RunSettings &settings) {
    JobList jobs;
    ChildProcess tool;
    ChildProcess copy;
    tool.setRedirect(true);
    BatchRunner runner(&jobs, &tool, &copy, [&] { return settings; });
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
    QElapsedTimer clock;
    clock.start();
    for (const QString &path : paths) {
        const Command command = *ExecForTab(settings, path);
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.setStandardInputFile(QProcess::nullDevice());
        process.start(command.program, command.arguments);
        process.waitForFinished(-1);
        process.readAll();
        if (process.exitCode() != 0)
            qFatal("wavpack failed on %s", qPrintable(path));
    }
    return clock.elapsed();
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
    RunSettings settings;
    settings.tools = TestSupport::realTools();

    // Alternate the two, so that neither gains from a warmer cache; the median round speaks
    // for the run, since other work on the machine shifts single rounds.
    constexpr int Rounds = 5;
    std::vector<double> ratios;
    for (int round = 1; round <= Rounds; ++round) {
        const qint64 plain = timePlain(paths, settings);
        const qint64 runner = timeRunner(paths, settings);
        ratios.push_back(double(runner) / double(plain));
        std::printf("round %d: %d files, BatchRunner %lld ms, plain QProcess %lld ms, ratio %.3f\n",
                    round, FileCount, static_cast<long long>(runner), static_cast<long long>(plain),
                    ratios.back());
    }
    std::sort(ratios.begin(), ratios.end());
    std::printf("median ratio %.3f (goal <= 1.05)\n", ratios[Rounds / 2]);
    return 0;
}
