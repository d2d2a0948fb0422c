// Batches of WAV files started with "実行" in the shown window and run by the application's own
// event loop, against the same commands as plain QProcess runs (back to back at one job, else as
// many plain streams started at once) and through a bare BatchRunner: 200 short files one at a
// time and as many at once as there are cores, then 40 short files and 40 files of 30 s at as
// many as there are cores. Goals: median ratio to the plain runs <= 1.02 in every case, and for
// the 200 files the window's own CPU per file no more than 0.05 ms above the bare runner's. An
// optional argument sets the number of rounds; "--profile" instead runs the window alone once on
// 60 files of 30 s at one job, for a profiler that collects inside Bench::timeWindow.
#include "JobList.h"
#include "Main.h"
#include "Modes.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QThread>

#include "BenchSupport.h"
#include "TestSupport.h"
#include "WindowRun.h"

#include <algorithm>
#include <cstdio>

namespace {

struct Case {
    int files;
    double seconds;
    int jobs;
};

constexpr int ProfiledFiles = 60;
constexpr double LongSeconds = 30;

} // namespace

int main(int argc, char *argv[]) {
    const Bench::WindowEnvironment environment;
    QApplication app(argc, argv);
    const bool profile = QCoreApplication::arguments().contains(QStringLiteral("--profile"));
    const int rounds = Bench::roundsFrom(argc, argv);
    QTemporaryDir dir;

    TSorvaneMain window;
    const ToolPaths tools = TestSupport::realTools();
    window.setToolPaths(tools);
    // Shown with entries, so that the list's first paint, with its fonts and glyphs, is over
    // before anything is timed rather than counted against the first step that runs a loop.
    window.jobList()->append(QStringList{dir.filePath(QStringLiteral("shown.wav"))});
    Bench::showSettled(window);
    const BatchOptions settings = window.batchOptions();
    if (profile) {
        Bench::listOnly(window, Bench::writeWavs(dir.path(), ProfiledFiles, LongSeconds));
        std::printf("window, %d files of %g s, 1 at once: %lld ms\n", ProfiledFiles, LongSeconds,
                    static_cast<long long>(Bench::timeWindow(window, 1)));
        return 0;
    }
    const int cores = std::clamp(QThread::idealThreadCount(), JobCount::Minimum, JobCount::Maximum);

    // The cases run apart, so that one at a time is not measured right after many.
    const auto compare = [&](const Case &c) {
        QTemporaryDir caseDir(dir.filePath(QStringLiteral("case-XXXXXX")));
        const QStringList paths = Bench::writeWavs(caseDir.path(), c.files, c.seconds);
        const QList<Bench::EntryRun> commands = Bench::plannedRuns(paths, settings, tools);
        Bench::listOnly(window, paths);
        const Bench::Step plain =
            c.jobs == 1 ? Bench::Step{QStringLiteral("plain QProcess back to back"),
                                      [&] { return Bench::timeBackToBack(commands); }}
                        : Bench::Step{QStringLiteral("%1 plain streams").arg(c.jobs),
                                      [&] { return Bench::timeInStreams(commands, c.jobs); }};
        BatchOptions runnerSettings = settings;
        runnerSettings.jobs = c.jobs;
        const QString label =
            QStringLiteral("%1 files of %2 s, %3 at once").arg(c.files).arg(c.seconds).arg(c.jobs);
        const auto figures = Bench::compareSteps(
            label,
            {plain,
             {QStringLiteral("BatchRunner"),
              [&] { return Bench::timeRunner(paths, runnerSettings, tools); }},
             {QStringLiteral("window"), [&] { return Bench::timeWindow(window, c.jobs); }}},
            rounds);
        const double windowMs = figures[2].cpuMs / c.files;
        const double runnerMs = figures[1].cpuMs / c.files;
        std::printf("%s, medians of %d rounds on %d cores: window / %s %.3f (goal <= 1.02), "
                    "BatchRunner / %s %.3f; own CPU per file: window %.3f ms, BatchRunner %.3f "
                    "ms, difference %.3f ms\n",
                    qPrintable(label), rounds, QThread::idealThreadCount(), qPrintable(plain.name),
                    figures[2].ratio, qPrintable(plain.name), figures[1].ratio, windowMs, runnerMs,
                    windowMs - runnerMs);
        std::fflush(stdout);
    };
    for (const Case &c : {Case{200, 0.5, 1}, Case{200, 0.5, cores}, Case{40, 0.5, cores},
                          Case{40, LongSeconds, cores}})
        compare(c);
    std::printf("goal for the 200 files: a difference of own CPU per file <= 0.05 ms\n");
    return 0;
}
