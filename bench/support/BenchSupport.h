#pragma once

#include "TemporaryConfig.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

struct Command;

class JobList;
class QWidget;

namespace Bench {

// Window benchmarks run offscreen unless a platform is named, and with a settings folder of
// their own: a user's options and sizes must not change the figures. Create it before the
// application object.
class WindowEnvironment {
public:
    WindowEnvironment();

private:
    TemporaryConfig m_config;
};

// Shows the window and lets it lay out and paint, so that what is timed starts from a window on
// the screen.
void showSettled(QWidget &window);

// CPU time (user and system) that this process, or its finished and waited-for children, have
// used so far, in milliseconds.
double ownCpuMs();
double childrenCpuMs();

// The median of values; the rounds of a benchmark are compared by it, so that other work on the
// machine moves the figure little.
double median(std::vector<double> values);

// Writes count half-second WAV files into folder, each with its own noise, and gives their paths.
QStringList writeShortWavs(const QString &folder, int count);

// Stops the benchmark unless every entry ended done: a failed run would time nothing useful.
void requireAllDone(const JobList &jobs);

// Runs the commands as `streams` plain QProcess streams at once, each back to back in a thread
// of its own, and gives the wall time in milliseconds: the machine's own floor for running
// that many at once, without any front end.
qint64 timeInStreams(const QList<Command> &commands, int streams);

// Times baseline and then measured, in milliseconds, `rounds` times, prints each round with
// label, and gives the median ratio measured / baseline. Alternating keeps either from gaining
// from a warmer cache; the median keeps other work on the machine from moving the figure.
double medianRatio(const QString &label, const std::function<qint64()> &baseline,
                   const std::function<qint64()> &measured, int rounds = 5);

} // namespace Bench
