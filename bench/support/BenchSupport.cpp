/*
 * Prepares input files for the benchmarks, times the work done on them and boils the timings down
 * to medians. plannedRuns turns paths into the commands a batch would run; timeBackToBack and
 * timeInStreams run those as plain processes, while timeRunner sends paths through a BatchRunner,
 * so that the two kinds of timing can be set side by side. compareSteps takes such timings as
 * steps and runs them by turns. A command that fails, or an entry that does not end done, stops
 * the program through qFatal instead of leaving a figure.
 */
#include "BenchSupport.h"

#include "BatchRunner.h"
#include "Command.h"
#include "EntryPlan.h"
#include "JobList.h"
#include "Modes.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QEventLoop>
#include <QProcess>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <thread>
#include <vector>

#include <sys/resource.h>

namespace {

// Adds user and system time: 1 s and 250000 µs of user time count as 1250 ms. The figure is a
// running total, so the cost of a piece of work is the difference between two readings.
double cpuMs(int who) {
    rusage usage{};
    getrusage(who, &usage);
    const auto ms = [](const timeval &t) {
        return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3;
    };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// Runs step and gives its wall time in milliseconds (as step reports it) and the CPU time this
// process spent meanwhile: what the front end itself costs, its children not included, a figure
// that other work on the machine hardly moves.
std::pair<qint64, double> withOwnCpu(const std::function<qint64()> &step) {
    const double before = Bench::ownCpuMs();
    const qint64 wall = step();
    return {wall, Bench::ownCpuMs() - before};
}

// The exit code means something only after a normal exit, so a crash has to be told by the exit
// status.
bool endedWell(const QProcess &process) {
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

void runToEnd(const Bench::EntryRun &entry) {
    QProcess tool;
    QProcess feeder;
    // Merged, so that the single readAll below takes the tool's errors along with its output.
    tool.setProcessChannelMode(QProcess::MergedChannels);
    if (entry.feeder) {
        // The pipe is made when the first of the two starts. The feeder's errors go where the
        // benchmark's go, as from a shell.
        feeder.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        feeder.setStandardInputFile(QProcess::nullDevice());
        // The pipe has to be set up before either process starts, since QProcess applies
        // redirections at the start.
        feeder.setStandardOutputProcess(&tool);
    } else {
        tool.setStandardInputFile(QProcess::nullDevice());
    }
    tool.start(entry.tool.program, entry.tool.arguments);
    if (entry.feeder)
        feeder.start(entry.feeder->program, entry.feeder->arguments);
    // -1 waits without a limit; the default would give up after 30 seconds, which a long entry may
    // exceed.
    tool.waitForFinished(-1);
    tool.readAll();
    if (entry.feeder)
        feeder.waitForFinished(-1);
    if (!endedWell(tool) || (entry.feeder && !endedWell(feeder)))
        qFatal("%s%s failed",
               entry.feeder ? qPrintable(entry.feeder->displayText() + QStringLiteral(" | ")) : "",
               qPrintable(entry.tool.displayText()));
}

} // namespace

namespace Bench {

QList<EntryRun> plannedRuns(const QStringList &paths, const BatchOptions &options,
                            const ToolPaths &tools, const QString &addedFrom) {
    // As the runner plans them, with nothing running beside.
    const FileFacts facts = factsOnDisk([](const QString &) { return false; }, {});
    QList<EntryRun> runs;
    for (const QString &path : paths) {
        // The tab in options must have a mode, as the result of modeOfTab is dereferenced
        // unchecked.
        const EntryPlan plan =
            planEntry(*modeOfTab(options.activeTab), path, options, tools, facts, addedFrom);
        if (plan.action != EntryPlan::Action::Run)
            qFatal("%s is not planned to run: %s", qPrintable(path), qPrintable(plan.reason));
        runs << EntryRun{plan.ExecCmd,
                         plan.piped ? std::optional(plan.piped->feeder) : std::nullopt};
    }
    return runs;
}

WindowEnvironment::WindowEnvironment() {
    // Qt reads this variable when the application object is made. One that is set but empty counts
    // as not named.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

void showSettled(QWidget &window) {
    window.show();
    QCoreApplication::processEvents();
}

double ownCpuMs() {
    // Counts all threads of the process, not just the calling one.
    return cpuMs(RUSAGE_SELF);
}

double childrenCpuMs() {
    return cpuMs(RUSAGE_CHILDREN);
}

// Sorts its own copy, so the caller's order stays. values must not be empty; of an even count the
// upper middle value is taken: 10, 20, 30, 40 gives 30.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

QStringList writeWavs(const QString &folder, int count, double seconds) {
    QStringList paths;
    for (int i = 0; i < count; ++i) {
        paths << QDir(folder).filePath(QStringLiteral("f%1.wav").arg(i));
        TestSupport::writeWav(paths.last(), seconds, 2, 44100, unsigned(i));
    }
    return paths;
}

QStringList writeShortFlacs(const QString &folder, int count, double seconds) {
    QStringList paths;
    for (int i = 0; i < count; ++i) {
        paths << QDir(folder).filePath(QStringLiteral("f%1.flac").arg(i));
        if (!TestSupport::writeFlac(paths.last(), seconds, 2, 16, 44100))
            qFatal("cannot write %s", qPrintable(paths.last()));
    }
    return paths;
}

// Makes a square image whose raw pixels come to about the size asked for: 1048576 bytes give a
// side of 591 pixels, and 591 * 591 * 3 is 1047843.
QByteArray noisePng(qsizetype bytes) {
    // Three bytes a pixel, which PNG's filters and deflate cannot shrink.
    const int side = int(std::sqrt(double(bytes) / 3));
    QImage image(side, side, QImage::Format_RGB888);
    // The fixed seed gives the same pixels in every run, so that runs can be compared.
    std::mt19937 noise(1);
    for (int y = 0; y < side; ++y)
        std::generate_n(image.scanLine(y), image.bytesPerLine(), [&] { return uchar(noise()); });
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        qFatal("cannot make a PNG");
    return png;
}

void tagAsTrack(const QString &path, const QByteArray &cover) {
    const QString coverFile = path + QStringLiteral(".cover.png");
    TestSupport::writeFile(coverFile, cover);
    QStringList arguments;
    for (const char *tag :
         {"TITLE=A track of some length", "ARTIST=An artist", "ALBUM=An album of tracks",
          "ALBUMARTIST=An artist", "DATE=2024", "GENRE=Classical", "TRACKNUMBER=3",
          "TRACKTOTAL=12", "DISCNUMBER=1", "COMPOSER=A composer", "PERFORMER=An orchestra",
          "COMMENT=Ripped from the disc, checked against the database"})
        arguments << QStringLiteral("--set-tag=") + QString::fromUtf8(tag);
    // Picture type 3 is the front cover. metaflac works out the fields left empty between the bars
    // from the picture file itself.
    arguments << QStringLiteral("--import-picture-from=3||||") + coverFile << path;
    const bool tagged = TestSupport::runsCleanly(QStringLiteral("metaflac"), arguments);
    // Removed before the result is looked at, because qFatal does not return.
    QFile::remove(coverFile);
    if (!tagged)
        qFatal("cannot tag %s", qPrintable(path));
}

void requireAllDone(const JobList &jobs) {
    for (int row = 0; row < jobs.count(); ++row) {
        if (jobs.entry(row).status != JobStatus::Done)
            qFatal("entry %d ended %s", row, qPrintable(jobs.entry(row).status.text()));
    }
}

qint64 timeBackToBack(const QList<EntryRun> &entries) {
    QElapsedTimer clock;
    clock.start();
    for (const EntryRun &entry : entries)
        runToEnd(entry);
    return clock.elapsed();
}

qint64 timeInStreams(const QList<EntryRun> &entries, int streams) {
    QElapsedTimer clock;
    clock.start();
    std::vector<std::thread> threads;
    for (int stream = 0; stream < streams; ++stream) {
        QList<EntryRun> part;
        // Deals the entries out in turn: five entries in two streams become 0, 2, 4 and 1, 3. A
        // stream beyond the number of entries gets an empty list and ends at once.
        for (qsizetype i = stream; i < entries.size(); i += streams)
            part << entries[i];
        threads.emplace_back([part] { timeBackToBack(part); });
    }
    // Joining every thread makes the time that of the slowest stream.
    for (std::thread &thread : threads)
        thread.join();
    return clock.elapsed();
}

qint64 timeRunner(const QStringList &paths, const BatchOptions &options, const ToolPaths &tools,
                  const QString &addedFrom) {
    JobList jobs;
    BatchRunner runner(&jobs, tools, [&] { return options; });
    // A plain event loop, as the program runs it: polling would add its own latency.
    QEventLoop loop;
    // Connected before the start, so that the end of the batch finds the loop's quit in place.
    QObject::connect(&runner, &BatchRunner::batchEnded, &loop, &QEventLoop::quit);
    jobs.append(paths, addedFrom);
    QElapsedTimer clock;
    clock.start();
    runner.start();
    loop.exec();
    // Read before the entries are checked, which keeps the check out of the figure.
    const qint64 elapsed = clock.elapsed();
    requireAllDone(jobs);
    return elapsed;
}

int roundsFrom(int argc, char *argv[], int defaultRounds) {
    // A missing argument, text that is no number, zero and negative numbers all lead to
    // defaultRounds.
    const int rounds = argc > 1 ? QByteArray(argv[1]).toInt() : 0;
    return rounds > 0 ? rounds : defaultRounds;
}

std::vector<StepFigures> compareSteps(const QString &label, const std::vector<Step> &steps,
                                      int rounds) {
    std::vector<std::vector<double>> ratios(steps.size());
    std::vector<std::vector<double>> walls(steps.size());
    std::vector<std::vector<double>> cpu(steps.size());
    for (int round = 1; round <= rounds; ++round) {
        std::printf("%s, round %d:", qPrintable(label), round);
        qint64 first = 0;
        for (size_t i = 0; i < steps.size(); ++i) {
            const auto [wall, cpuMs] = withOwnCpu(steps[i].run);
            first = i == 0 ? wall : first;
            // Each round is measured against its own first step: 200 ms and then 230 ms give 1 and
            // 1.15. A slow spell that covers a whole round thus largely cancels out.
            ratios[i].push_back(double(wall) / double(first));
            walls[i].push_back(double(wall));
            cpu[i].push_back(cpuMs);
            std::printf("%s %s %lld ms (own CPU %.0f ms)", i == 0 ? "" : ",",
                        qPrintable(steps[i].name), static_cast<long long>(wall), cpuMs);
            if (i > 0)
                std::printf(" ratio %.3f", ratios[i].back());
        }
        std::printf("\n");
        // Shows each round as it ends, even where the output goes to a file or a pipe.
        std::fflush(stdout);
    }
    std::vector<StepFigures> figures;
    // The ratio is the median of the rounds' ratios, not the ratio of the two median times.
    for (size_t i = 0; i < steps.size(); ++i)
        figures.push_back({median(ratios[i]), median(walls[i]), median(cpu[i])});
    return figures;
}

} // namespace Bench
