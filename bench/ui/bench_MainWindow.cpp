// A long job list in the shown window: 100,000 appends, 100,000 status writes and 100,000 logs of
// a finished run, with the time each takes and the resident memory they add. Goals: appends
// < 0.5 s, statuses < 1 s, < 40 MB for entries and statuses, < 64 MB with the logs.
#include "JobList.h"
#include "Main.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTableView>

#include "BenchSupport.h"
#include "TestSupport.h"

#include <cstdio>

namespace {

constexpr int Entries = 100000;

double residentMegabytes() {
    return double(TestSupport::residentKiB()) / 1024.0;
}

// Runs step, then lets the window repaint, and gives the milliseconds of both.
template <typename Step> double timed(Step step) {
    QElapsedTimer timer;
    timer.start();
    step();
    QCoreApplication::processEvents();
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char *argv[]) {
    const Bench::WindowEnvironment environment;
    QApplication app(argc, argv);
    TSorvaneMain window;
    Bench::showSettled(window);
    JobList *jobs = window.jobList();

    const QStringList paths = [] {
        QStringList list;
        for (int i = 0; i < Entries; ++i)
            list << QStringLiteral("/home/user/Music/Some Album/%1 - Track title.wav").arg(i);
        return list;
    }();

    const double before = residentMegabytes();
    // As the open dialog and a drop append: all chosen files in one go.
    const double appendAtOnce = timed([&] { jobs->append(paths); });
    const double afterAppend = residentMegabytes();

    const double statuses = timed([&] {
        for (int i = 0; i < Entries; ++i)
            jobs->setStatus(i, JobStatus::percentage(QString::number(i % 101)));
    });
    const double afterStatuses = residentMegabytes();

    // The view scrolled to the end, where a batch's last entries are written.
    window.listView()->scrollToBottom();
    const double statusesAtEnd = timed([&] {
        for (int i = Entries - 1; i >= 0; --i)
            jobs->setStatus(i, i % 2 ? JobStatus::Done : JobStatus::Error);
    });

    // What a real wavpack 5.6 run leaves in an entry's log: the command, the banner, the result
    // line and the exit code.
    const double logs = timed([&] {
        for (int i = 0; i < Entries; ++i) {
            const QPersistentModelIndex entry = jobs->reference(i);
            jobs->appendLog(entry, QStringLiteral("$ /usr/bin/wavpack -y '") + paths[i] +
                                       QLatin1Char('\''));
            jobs->appendToolOutput(entry,
                                   u" WAVPACK  Hybrid Lossless Audio Compressor  "
                                   u"linux-gnu Version 5.6.0",
                                   false);
            jobs->appendToolOutput(entry,
                                   u" Copyright (c) 1998 - 2022 David Bryant.  All "
                                   u"Rights Reserved.",
                                   false);
            jobs->appendToolOutput(
                entry,
                QStringLiteral("created %1 - Track title.wv in 0.21 secs (lossless, "
                               "52.77%)                                ")
                    .arg(i),
                true);
            jobs->appendLog(entry, QStringLiteral("終了コード 0"));
        }
    });
    const double afterLogs = residentMegabytes();

    const double clear = timed([&] { jobs->clear(); });

    // One entry at a time into a fresh window, whose list has not grown yet.
    TSorvaneMain freshWindow;
    Bench::showSettled(freshWindow);
    const double appendOneByOne = timed([&] {
        for (const QString &path : paths)
            freshWindow.jobList()->append(path);
    });

    std::printf("append %d entries at once:      %9.1f ms  (goal < 500 ms)\n", Entries,
                appendAtOnce);
    std::printf("write %d statuses:              %9.1f ms  (goal < 1000 ms)\n", Entries, statuses);
    std::printf("write %d statuses, view at end: %9.1f ms\n", Entries, statusesAtEnd);
    std::printf("write %d logs of a run:         %9.1f ms\n", Entries, logs);
    std::printf("clear %d entries:               %9.1f ms\n", Entries, clear);
    std::printf("append %d entries one by one:   %9.1f ms\n", Entries, appendOneByOne);
    std::printf("resident memory: %.1f MB before, +%.1f MB after appends, +%.1f MB after "
                "statuses  (goal < 40 MB), +%.1f MB with logs  (goal < 64 MB)\n",
                before, afterAppend - before, afterStatuses - before, afterLogs - before);
    return 0;
}
