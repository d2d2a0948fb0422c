// Times ChildProcess::run() of /bin/true on the calling thread, in this process as it starts and
// again once it holds 500 MB of touched memory, and prints each round's median and the median of
// the rounds. A launch that copied the process (a fork) would grow with its memory; for scale,
// each round also times a plain fork() of this process whose child exits at once. An optional
// argument sets the number of rounds.
#include "ChildProcess.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>

#include "BenchSupport.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int LaunchesPerRound = 50;
constexpr size_t LargeBytes = size_t(500) << 20;

// The calling thread's time in run(), in milliseconds, for each of the round's launches, one
// after another, each waited for through the event loop as the runner waits.
double medianLaunchMs() {
    ChildProcess child;
    child.setCommand(Command{QStringLiteral("/bin/true"), {}});
    QEventLoop loop;
    QObject::connect(&child, &ChildProcess::terminated, &loop, &QEventLoop::quit);
    std::vector<double> times;
    for (int i = 0; i < LaunchesPerRound; ++i) {
        QString error;
        QElapsedTimer timer;
        timer.start();
        const bool started = child.run(&error);
        times.push_back(timer.nsecsElapsed() / 1e6);
        if (!started) {
            std::fprintf(stderr, "cannot start /bin/true: %s\n", qPrintable(error));
            std::exit(1);
        }
        loop.exec();
    }
    return Bench::median(times);
}

double medianForkMs() {
    std::vector<double> times;
    for (int i = 0; i < LaunchesPerRound; ++i) {
        QElapsedTimer timer;
        timer.start();
        const pid_t pid = ::fork();
        if (pid == 0)
            ::_exit(0);
        times.push_back(timer.nsecsElapsed() / 1e6);
        if (pid < 0 || ::waitpid(pid, nullptr, 0) != pid) {
            std::perror("fork");
            std::exit(1);
        }
    }
    return Bench::median(times);
}

void measure(const char *label, int rounds) {
    std::vector<double> launches;
    std::vector<double> forks;
    for (int round = 1; round <= rounds; ++round) {
        launches.push_back(medianLaunchMs());
        forks.push_back(medianForkMs());
        std::printf("%s, round %d: ChildProcess::run %.3f ms, plain fork %.3f ms\n", label, round,
                    launches.back(), forks.back());
    }
    std::printf("%s, median of %d rounds: ChildProcess::run %.3f ms, plain fork %.3f ms\n", label,
                rounds, Bench::median(launches), Bench::median(forks));
}

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    const int rounds = Bench::roundsFrom(argc, argv);
    measure("small process", rounds);
    // Touched, so that every page is mapped and a copy of the process would have to copy its
    // page tables.
    const std::unique_ptr<char[]> ballast(new char[LargeBytes]);
    std::memset(ballast.get(), 1, LargeBytes);
    measure("with 500 MB touched", rounds);
    return 0;
}
