// A batch of 200 short WAV files started with Exec in the shown window and run by the
// application's own event loop, one at a time and as many at once as there are cores, against
// plain QProcess runs of the same commands back to back. Goals: 1 at once, median ratio <= 1.02;
// as many as cores, on 2 cores, <= 0.55.
#include "CommandLines.h"
#include "JobList.h"
#include "Main.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QThread>

#include "TestSupport.h"

#include <algorithm>
#include <cstdio>
#include <vector>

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
    window.findChild<QSpinBox *>(QStringLiteral("JobsSpinBox"))->setValue(jobs);
    QEventLoop loop;
    DisabledWatcher watcher(window.findChild<QPushButton *>(QStringLiteral("BreakButton")), &loop);
    QElapsedTimer clock;
    clock.start();
    window.findChild<QPushButton *>(QStringLiteral("ExecButton"))->click();
    loop.exec();
    const qint64 elapsed = clock.elapsed();
    const JobList *list = window.jobList();
    for (int row = 0; row < list->count(); ++row) {
        if (list->entry(row).status != JobStatus::Done)
            qFatal("entry %d ended %s", row, qPrintable(list->entry(row).status.text()));
    }
    return elapsed;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char *argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The window loads settings: a user's own options must not change the figures.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));

    QTemporaryDir dir;
    QStringList paths;
    for (int i = 0; i < FileCount; ++i) {
        paths << dir.filePath(QStringLiteral("f%1.wav").arg(i));
        TestSupport::writeWav(paths.last(), 0.5, 2, 44100, unsigned(i));
    }

    TSorvaneMain window;
    window.setToolPaths(TestSupport::realTools());
    window.show();
    window.jobList()->append(paths);
    QList<Command> commands;
    for (const QString &path : paths)
        commands << *ExecForTab(window.runSettings(), path);
    const int cores = std::clamp(QThread::idealThreadCount(), MinJobs, MaxJobs);

    // Each case alternates with its own baseline, so that neither gains from a warmer cache,
    // and the cases run apart, so that one at a time is not measured right after many; the
    // median round speaks for the run.
    const auto medianRatio = [&](int jobs) {
        constexpr int Rounds = 5;
        std::vector<double> ratios;
        for (int round = 1; round <= Rounds; ++round) {
            const qint64 plain = TestSupport::timeBackToBack(commands);
            const qint64 shown = timeWindow(window, jobs);
            ratios.push_back(double(shown) / double(plain));
            std::printf("round %d: %d files, plain QProcess %lld ms, window %d at once %lld ms, "
                        "ratio %.3f\n",
                        round, FileCount, static_cast<long long>(plain), jobs,
                        static_cast<long long>(shown), ratios.back());
        }
        return median(ratios);
    };
    const double single = medianRatio(1);
    const double parallel = medianRatio(cores);
    std::printf("median ratio, 1 at once: %.3f (goal <= 1.02)\n", single);
    std::printf("median ratio, %d at once: %.3f (goal on 2 cores <= 0.55)\n", cores, parallel);
    return 0;
}
