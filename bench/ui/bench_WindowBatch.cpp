// A batch of 200 short WAV files started with Exec in the shown window and run by the
// application's own event loop, one at a time and as many at once as there are cores, against
// the same commands as plain QProcess runs (back to back, or in as many streams at once) and
// through a bare BatchRunner. Goals: median ratio to the plain runs <= 1.02 in both cases, and
// the window's own CPU per file no more than 0.05 ms above the bare runner's. An optional
// argument sets the number of rounds.
#include "JobList.h"
#include "Main.h"
#include "Modes.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include "BenchSupport.h"
#include "TestSupport.h"
#include "WindowControls.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int FileCount = 200;
// A frame at 60 Hz, as the window paints at most.
constexpr int FrameMs = 16;

// Ends the loop when the watched button becomes disabled: Break, at the end of the batch.
class DisabledWatcher : public QObject {
public:
    DisabledWatcher(QWidget *watched, QEventLoop *loop) : m_loop(loop) {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::EnabledChange && !static_cast<QWidget *>(watched)->isEnabled())
            m_loop->quit();
        return false;
    }

private:
    QEventLoop *m_loop;
};

qint64 timeWindow(TSorvaneMain &window, int jobs) {
    control<QSpinBox>(window, "JobsSpinBox")->setValue(jobs);
    QEventLoop loop;
    DisabledWatcher watcher(control<QPushButton>(window, "BreakButton"), &loop);
    QElapsedTimer clock;
    clock.start();
    control<QPushButton>(window, "ExecButton")->click();
    loop.exec();
    const qint64 elapsed = clock.elapsed();
    Bench::requireAllDone(*window.jobList());
    // The batch's last frame, with its summary, share and title, is the window's own work too:
    // painted here, it counts in the window's CPU time rather than in the next step's.
    QTest::qWait(2 * FrameMs);
    return elapsed;
}

} // namespace

int main(int argc, char *argv[]) {
    const Bench::WindowEnvironment environment;
    QApplication app(argc, argv);
    const int rounds = Bench::roundsFrom(argc, argv);
    QTemporaryDir dir;
    const QStringList paths = Bench::writeShortWavs(dir.path(), FileCount);

    TSorvaneMain window;
    const ToolPaths tools = TestSupport::realTools();
    window.setToolPaths(tools);
    // Shown with its entries, so that the list's first paint, with its fonts and glyphs, is over
    // before anything is timed rather than counted against the first step that runs a loop.
    window.jobList()->append(paths);
    Bench::showSettled(window);
    const BatchOptions settings = window.batchOptions();
    const QList<Bench::EntryRun> commands = Bench::plannedRuns(paths, settings, tools);
    const int cores = std::clamp(QThread::idealThreadCount(), JobCount::Minimum, JobCount::Maximum);

    // The cases run apart, so that one at a time is not measured right after many.
    const auto compare = [&](int jobs) {
        const Bench::Step plain =
            jobs == 1 ? Bench::Step{QStringLiteral("plain QProcess back to back"),
                                    [&] { return Bench::timeBackToBack(commands); }}
                      : Bench::Step{QStringLiteral("%1 plain streams").arg(jobs),
                                    [&] { return Bench::timeInStreams(commands, jobs); }};
        BatchOptions runnerSettings = settings;
        runnerSettings.jobs = jobs;
        const auto figures = Bench::compareSteps(
            QStringLiteral("%1 files, %2 at once").arg(FileCount).arg(jobs),
            {plain,
             {QStringLiteral("BatchRunner"),
              [&] { return Bench::timeRunner(paths, runnerSettings, tools); }},
             {QStringLiteral("window"), [&] { return timeWindow(window, jobs); }}},
            rounds);
        const double windowMs = figures[2].cpuMs / FileCount;
        const double runnerMs = figures[1].cpuMs / FileCount;
        std::printf("%d at once, medians of %d rounds: window / %s %.3f (goal <= 1.02), "
                    "BatchRunner / %s %.3f; own CPU per file: window %.3f ms, BatchRunner %.3f "
                    "ms, difference %.3f ms (goal <= 0.05)\n",
                    jobs, rounds, qPrintable(plain.name), figures[2].ratio, qPrintable(plain.name),
                    figures[1].ratio, windowMs, runnerMs, windowMs - runnerMs);
        std::fflush(stdout);
    };
    compare(1);
    compare(cores);
    return 0;
}
