#pragma once

#include "BatchOptions.h"
#include "CodecTools.h"
#include "Command.h"
#include "TemporaryConfig.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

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

// Writes count WAV files of the given length into folder, each with its own noise, and gives
// their paths.
QStringList writeWavs(const QString &folder, int count, double seconds = 0.5);

// Writes count FLAC files of the given length into folder (see TestSupport::writeFlac) and gives
// their paths.
QStringList writeShortFlacs(const QString &folder, int count, double seconds);

// A PNG of noise, which no encoder makes smaller, of about the given size: a cover as large as a
// scanned one.
QByteArray noisePng(qsizetype bytes);

// Gives the FLAC at path the tags of a ripped track, a dozen, and cover as its front cover, with
// metaflac.
void tagAsTrack(const QString &path, const QByteArray &cover);

// Stops the benchmark unless every entry ended done: a failed run would time nothing useful.
void requireAllDone(const JobList &jobs);

// What one entry runs: its tool, and where the audio comes through a pipe, the feeder whose
// standard output is the tool's standard input.
struct EntryRun {
    EntryRun(Command tool, std::optional<Command> feeder = std::nullopt)
        : tool(std::move(tool)), feeder(std::move(feeder)) {}

    Command tool;
    std::optional<Command> feeder;
};

// The feeder and tool a batch plans for each file, as it finds the files, to run without it.
QList<EntryRun> plannedRuns(const QStringList &paths, const BatchOptions &options,
                            const ToolPaths &tools, const QString &addedFrom = {});

// Runs the entries one after another as plain QProcess runs, a feeder joined to its tool by a
// QProcess pipe, as a shell would join them, the tool's output read and dropped, and gives the
// wall time in milliseconds: the baseline of the runner's benchmarks. Stops the program when a
// command fails.
qint64 timeBackToBack(const QList<EntryRun> &entries);

// Runs the entries as `streams` plain QProcess streams at once, each back to back in a thread
// of its own, and gives the wall time in milliseconds: the machine's own floor for running
// that many at once, without any front end.
qint64 timeInStreams(const QList<EntryRun> &entries, int streams);

// Runs the paths through a bare BatchRunner with the settings, driven by a plain event loop as
// the program drives it, and gives the wall time in milliseconds.
qint64 timeRunner(const QStringList &paths, const BatchOptions &options, const ToolPaths &tools,
                  const QString &addedFrom = {});

// How many rounds a benchmark runs: the number given as its first argument (one round is enough
// under a profiler), else defaultRounds.
int roundsFrom(int argc, char *argv[], int defaultRounds = 5);

// One way of doing the same work, timed: it gives its wall time in milliseconds.
struct Step {
    QString name;
    std::function<qint64()> run;
};

// A step's medians over the rounds.
struct StepFigures {
    double ratio;  // wall time over the first step's in the same round
    double wallMs; // the step's own wall time
    double cpuMs;  // this process's own CPU time, children not included
};

// Runs the steps by turns, `rounds` times, prints each round with label, and gives each step's
// medians. Taking turns keeps any step from gaining from a warmer cache; the medians keep other
// work on the machine from moving the figures.
std::vector<StepFigures> compareSteps(const QString &label, const std::vector<Step> &steps,
                                      int rounds);

} // namespace Bench
