/*
 * Drives a BatchRunner over a JobList and records what their signals report. start() hands over
 * the current tools and starts the runner, whose signals switch running and fill the counters and
 * lists, and runToEnd() waits until running is false. The runner gets the settings through a
 * callback, so a change made to them is seen the next time it asks.
 */
#pragma once

#include "BatchRunner.h"
#include "JobList.h"

#include "TestSupport.h"

// A runner over a job list, as the window sets it up.
struct Batch {
    Batch() : runner(&jobs, tools, [this] { return settings; }) {
        QObject::connect(&runner, &BatchRunner::batchStarted, [this] { running = true; });
        QObject::connect(&runner, &BatchRunner::batchEnded, [this] {
            running = false;
            ++ends;
        });
        QObject::connect(&runner, &BatchRunner::breakReleased, [this] {
            running = false;
            ++releases;
        });
        QObject::connect(&runner, &BatchRunner::startFailed,
                         [this](const QString &m) { failures << m; });
        QObject::connect(&runner, &BatchRunner::errorOccurred,
                         [this](const QString &m) { errors << m; });
        // A change that spans several rows is recorded for its first row.
        QObject::connect(&jobs, &JobList::dataChanged, [this](const QModelIndex &from) {
            seen << jobs.entry(from.row()).name + QLatin1Char('=') +
                        jobs.entry(from.row()).status.text();
        });
    }

    void add(const QStringList &paths) { jobs.append(paths); }
    // Exec, with the tools as set now.
    void start() {
        runner.setToolPaths(tools);
        runner.start();
    }
    bool runToEnd(int timeoutMs = 60000) {
        start();
        // If no batchStarted has come by now, as after a failed start, the condition already
        // holds.
        return TestSupport::waitUntil([this] { return !running; }, timeoutMs);
    }
    QString tooltip(int row) const {
        return jobs.data(jobs.index(row, JobList::StatusColumn), Qt::ToolTipRole).toString();
    }
    QStringList statuses() const {
        QStringList result;
        for (int row = 0; row < jobs.count(); ++row)
            result << jobs.entry(row).status.text();
        return result;
    }

    BatchOptions settings;
    ToolPaths tools;
    JobList jobs;
    // Declared after settings, tools and jobs because its constructor uses them.
    BatchRunner runner;
    bool running = false;
    int ends = 0;
    int releases = 0;
    QStringList failures;
    QStringList errors;
    QStringList seen; // name=status, for every status written
};
