#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>

class JobList;

namespace Bench {

// Window benchmarks run offscreen unless a platform is named, and with a settings folder of
// their own: a user's options and sizes must not change the figures. Create it before the
// application object.
class WindowEnvironment {
public:
    WindowEnvironment();

private:
    QTemporaryDir m_config;
};

// Writes count half-second WAV files into folder, each with its own noise, and gives their paths.
QStringList writeShortWavs(const QString &folder, int count);

// Stops the benchmark unless every entry ended done: a failed run would time nothing useful.
void requireAllDone(const JobList &jobs);

// Times baseline and then measured, in milliseconds, `rounds` times, prints each round with
// label, and gives the median ratio measured / baseline. Alternating keeps either from gaining
// from a warmer cache; the median keeps other work on the machine from moving the figure.
double medianRatio(const QString &label, const std::function<qint64()> &baseline,
                   const std::function<qint64()> &measured, int rounds = 5);

} // namespace Bench
