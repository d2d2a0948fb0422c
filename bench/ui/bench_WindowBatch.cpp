// A batch of 200 short WAV files started with Exec in the shown window and run by the
// application's own event loop, one at a time and as many at once as there are cores, against
// plain QProcess runs of the same commands back to back. Goals: 1 at once, median ratio <= 1.02;
// as many as cores, on 2 cores, <= 0.55.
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
#include <QThread>

#include "BenchSupport.h"
#include "TestSupport.h"
#include "WindowControls.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int FileCount = 200;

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
    return elapsed;
}

} // namespace

int main(int argc, char *argv[]) {
    const Bench::WindowEnvironment environment;
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QStringList paths = Bench::writeShortWavs(dir.path(), FileCount);

    TSorvaneMain window;
    window.setToolPaths(TestSupport::realTools());
    Bench::showSettled(window);
    window.jobList()->append(paths);
    QList<Command> commands;
    const RunSettings settings = window.runSettings();
    for (const QString &path : paths)
        commands << *modeOfTab(settings.activeTab)->ExecCmd(settings, path);
    const int cores = std::clamp(QThread::idealThreadCount(), MinJobs, MaxJobs);

    // The cases run apart, so that one at a time is not measured right after many.
    const auto ratioOf = [&](int jobs) {
        return Bench::medianRatio(
            QStringLiteral("%1 files, window %2 at once").arg(FileCount).arg(jobs),
            [&] { return TestSupport::timeBackToBack(commands); },
            [&] { return timeWindow(window, jobs); });
    };
    const double single = ratioOf(1);
    const double parallel = ratioOf(cores);
    const double floor = Bench::medianRatio(
        QStringLiteral("%1 files, %2 plain streams at once").arg(FileCount).arg(cores),
        [&] { return TestSupport::timeBackToBack(commands); },
        [&] { return Bench::timeInStreams(commands, cores); });
    std::printf("median ratio, 1 at once: %.3f (goal <= 1.02)\n", single);
    std::printf("median ratio, %d at once: %.3f (goal on 2 cores <= 0.55; the machine's own "
                "floor, %d plain streams: %.3f)\n",
                cores, parallel, cores, floor);
    return 0;
}
