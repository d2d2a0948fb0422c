#pragma once

#include "TemporaryConfig.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

struct Command;
struct BatchOptions;
struct ToolPaths;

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

// Runs the commands one after another as plain QProcess runs, output read and dropped, and
// gives the wall time in milliseconds: the baseline of the runner's benchmarks. Stops the
// program when a command fails.
qint64 timeBackToBack(const QList<Command> &commands);

// Runs the commands as `streams` plain QProcess streams at once, each back to back in a thread
// of its own, and gives the wall time in milliseconds: the machine's own floor for running
// that many at once, without any front end.
qint64 timeInStreams(const QList<Command> &commands, int streams);

// Runs the paths through a bare BatchRunner with the settings, driven by a plain event loop as
// the program drives it, and gives the wall time in milliseconds.
qint64 timeRunner(const QStringList &paths, const BatchOptions &options, const ToolPaths &tools);

// How many rounds a benchmark runs: the number given as its first argument (one round is enough
// under a profiler), else 5.
int roundsFrom(int argc, char *argv[]);

// One way of doing the same work, timed: it gives its wall time in milliseconds.
struct Step {
    QString name;
    std::function<qint64()> run;
};

// A step's medians over the rounds.
struct StepFigures {
    double ratio; // wall time over the first step's in the same round
    double cpuMs; // this process's own CPU time, children not included
};

// Runs the steps by turns, `rounds` times, prints each round with label, and gives each step's
// medians. Taking turns keeps any step from gaining from a warmer cache; the medians keep other
// work on the machine from moving the figures.
std::vector<StepFigures> compareSteps(const QString &label, const std::vector<Step> &steps,
                                      int rounds);

} // namespace Bench
