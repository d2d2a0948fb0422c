/*
 * Drives the main window from a benchmark through its own controls and its job list. timeWindow
 * clicks the start button and waits in a nested event loop, which DisabledWatcher ends once the
 * batch is over; listOnly fills the list beforehand.
 */
#include "WindowRun.h"

#include "JobList.h"
#include "Main.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

#include "BenchSupport.h"
#include "WindowControls.h"

namespace {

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
        // The event comes for enabling too, so the button's present state tells the two apart.
        if (event->type() == QEvent::EnabledChange && !static_cast<QWidget *>(watched)->isEnabled())
            m_loop->quit();
        // Lets the button handle the event as usual.
        return false;
    }

private:
    QEventLoop *m_loop;
};

} // namespace

namespace Bench {

void runEventLoopFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

void listOnly(TSorvaneMain &window, const QStringList &paths) {
    window.jobList()->clear();
    window.jobList()->append(paths);
    runEventLoopFor(2 * FrameMs);
}

qint64 timeWindow(TSorvaneMain &window, int jobs) {
    control<QSpinBox>(window, "JobsSpinBox")->setValue(jobs);
    QEventLoop loop;
    // Installed before the click, so that no change of the button is missed.
    DisabledWatcher watcher(control<QPushButton>(window, "BreakButton"), &loop);
    QElapsedTimer clock;
    clock.start();
    control<QPushButton>(window, "ExecButton")->click();
    loop.exec();
    // Taken before the check and the last 32 ms of painting, so neither counts.
    const qint64 elapsed = clock.elapsed();
    requireAllDone(*window.jobList());
    runEventLoopFor(2 * FrameMs);
    return elapsed;
}

} // namespace Bench
