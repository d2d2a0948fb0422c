#include "BenchSupport.h"

#include "Command.h"
#include "JobList.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <thread>
#include <vector>

#include <sys/resource.h>

namespace {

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

} // namespace

namespace Bench {

WindowEnvironment::WindowEnvironment() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

void showSettled(QWidget &window) {
    window.show();
    QCoreApplication::processEvents();
}

double ownCpuMs() {
    return cpuMs(RUSAGE_SELF);
}

double childrenCpuMs() {
    return cpuMs(RUSAGE_CHILDREN);
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

QStringList writeShortWavs(const QString &folder, int count) {
    QStringList paths;
    for (int i = 0; i < count; ++i) {
        paths << QDir(folder).filePath(QStringLiteral("f%1.wav").arg(i));
        TestSupport::writeWav(paths.last(), 0.5, 2, 44100, unsigned(i));
    }
    return paths;
}

void requireAllDone(const JobList &jobs) {
    for (int row = 0; row < jobs.count(); ++row) {
        if (jobs.entry(row).status != JobStatus::Done)
            qFatal("entry %d ended %s", row, qPrintable(jobs.entry(row).status.text()));
    }
}

qint64 timeInStreams(const QList<Command> &commands, int streams) {
    QElapsedTimer clock;
    clock.start();
    std::vector<std::thread> threads;
    for (int stream = 0; stream < streams; ++stream) {
        QList<Command> part;
        for (qsizetype i = stream; i < commands.size(); i += streams)
            part << commands[i];
        threads.emplace_back([part] { TestSupport::timeBackToBack(part); });
    }
    for (std::thread &thread : threads)
        thread.join();
    return clock.elapsed();
}

double medianRatio(const QString &label, const std::function<qint64()> &baseline,
                   const std::function<qint64()> &measured, int rounds) {
    std::vector<double> ratios;
    for (int round = 1; round <= rounds; ++round) {
        const auto [plain, plainCpu] = withOwnCpu(baseline);
        const auto [timed, timedCpu] = withOwnCpu(measured);
        ratios.push_back(double(timed) / double(plain));
        std::printf("%s, round %d: %lld ms (own CPU %.0f ms), plain QProcess %lld ms (own CPU "
                    "%.0f ms), ratio %.3f\n",
                    qPrintable(label), round, static_cast<long long>(timed), timedCpu,
                    static_cast<long long>(plain), plainCpu, ratios.back());
    }
    return median(ratios);
}

} // namespace Bench
