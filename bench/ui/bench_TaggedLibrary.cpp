// A tagged library into WavPack: 60 FLAC files of 30 s, each with a dozen tags and a front cover
// of 1 MB, started with "実行" in the shown window at as many jobs as there are cores, so that
// each output gets its tags and cover written and read back by Sorvane, against the same
// `flac -d -c | wavpack` pipes run as as many plain streams, which tag nothing, and a bare
// BatchRunner. Goal: median ratio of the window to the plain streams <= 1.05. An optional
// argument sets the number of rounds (9 by default).
#include "JobList.h"
#include "Main.h"
#include "Modes.h"

#include <QApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include "BenchSupport.h"
#include "TestSupport.h"
#include "WindowRun.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int FileCount = 60;
constexpr double FileSeconds = 30;
constexpr qsizetype CoverBytes = 1024 * 1024;
// More than the other benchmarks: each round is short, and the machine is shared.
constexpr int DefaultRounds = 9;

} // namespace

int main(int argc, char *argv[]) {
    const Bench::WindowEnvironment environment;
    QApplication app(argc, argv);
    const int rounds = Bench::roundsFrom(argc, argv, DefaultRounds);
    QTemporaryDir dir;
    const QStringList paths = Bench::writeShortFlacs(dir.path(), FileCount, FileSeconds);
    const QByteArray cover = Bench::noisePng(CoverBytes);
    for (const QString &path : paths)
        Bench::tagAsTrack(path, cover);

    TSorvaneMain window;
    const ToolPaths tools = TestSupport::realTools();
    window.setToolPaths(tools);
    window.jobList()->append(paths);
    Bench::showSettled(window);
    const int jobs = std::clamp(QThread::idealThreadCount(), JobCount::Minimum, JobCount::Maximum);
    BatchOptions settings = window.batchOptions();
    settings.jobs = jobs;
    const QList<Bench::EntryRun> pipes = Bench::plannedRuns(paths, settings, tools);
    std::printf("each file: %lld bytes with a cover of %lld bytes; plain: $ %s | %s\n",
                static_cast<long long>(QFileInfo(paths.first()).size()),
                static_cast<long long>(cover.size()),
                qPrintable(pipes.first().feeder->displayText()),
                qPrintable(pipes.first().tool.displayText()));

    const QString label =
        QStringLiteral("%1 tagged FLAC files of %2 s, %3 at once").arg(FileCount).arg(FileSeconds).arg(jobs);
    const auto figures = Bench::compareSteps(
        label,
        {{QStringLiteral("%1 plain streams of pipes").arg(jobs),
          [&] { return Bench::timeInStreams(pipes, jobs); }},
         {QStringLiteral("BatchRunner"), [&] { return Bench::timeRunner(paths, settings, tools); }},
         {QStringLiteral("window"), [&] { return Bench::timeWindow(window, jobs); }}},
        rounds);
    std::printf("%s, medians of %d rounds on %d cores: window / plain streams %.3f (goal <= "
                "1.05), BatchRunner / plain streams %.3f; own CPU per file: window %.2f ms, "
                "BatchRunner %.2f ms\n",
                qPrintable(label), rounds, QThread::idealThreadCount(), figures[2].ratio,
                figures[1].ratio, figures[2].cpuMs / FileCount, figures[1].cpuMs / FileCount);
    return 0;
}
