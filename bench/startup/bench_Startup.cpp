// Starts the real sorvane and a minimal Qt Widgets program with one window of the same size by
// turns, under the offscreen platform and under Xvfb, and prints for each the medians of the
// time from the start to the first window painted, of the CPU time that took, and of the resident
// memory then, with Sorvane's ratios to the minimal window. The minimal window runs twice: empty,
// and showing one line of Japanese text as Sorvane's window does; only the second loads fonts, as
// every real program must, and the goals are set against it: time <= 1.2, resident memory (peak)
// <= 1.15. The ratios to the empty window are printed beside them, so that the fonts' share shows.
#include "SettingsFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include "BenchSupport.h"

#include <chrono>
#include <cstdio>
#include <vector>

namespace {

constexpr int Runs = 11;

// What one start gave, at the first window painted.
struct Sample {
    double ms;      // since the start
    double cpuMs;   // the program's own CPU time
    double peakMiB; // VmHWM
    double rssMiB;  // VmRSS
};

qint64 nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

Sample startOnce(const QString &program, const QStringList &arguments,
                 const QProcessEnvironment &environment) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setStandardInputFile(QProcess::nullDevice());
    const qint64 started = nowNs();
    process.start(program, arguments);
    if (!process.waitForFinished(60000))
        qFatal("%s did not end: %s", qPrintable(program), qPrintable(process.errorString()));
    const QList<QByteArray> fields = process.readAllStandardOutput().trimmed().split(' ');
    if (fields.size() != 6 || fields[0] != "first" || fields[1] != "shown")
        qFatal("%s showed no window:\n%s", qPrintable(program),
               process.readAllStandardError().constData());
    return {double(fields[2].toLongLong() - started) / 1e6, fields[3].toDouble(),
            fields[4].toDouble() / 1024.0, fields[5].toDouble() / 1024.0};
}

// A virtual X server of the benchmark's own, on a display it finds free.
class Xvfb {
public:
    Xvfb() {
        m_server.start(QStringLiteral("Xvfb"),
                       {QStringLiteral("-displayfd"), QStringLiteral("1"),
                        QStringLiteral("-screen"), QStringLiteral("0"),
                        QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                        QStringLiteral("tcp")});
        // It names the display once it accepts clients.
        while (!m_server.canReadLine())
            if (!m_server.waitForReadyRead(30000))
                qFatal("Xvfb did not start: %s", qPrintable(m_server.errorString()));
        m_display = QLatin1Char(':') + QString::fromLatin1(m_server.readLine().trimmed());
    }
    ~Xvfb() {
        m_server.terminate();
        m_server.waitForFinished();
    }
    const QString &display() const { return m_display; }

private:
    QProcess m_server;
    QString m_display;
};

struct Program {
    const char *name;
    QString path;
    QStringList arguments;
    std::vector<Sample> samples;

    double median(double Sample::*field) const {
        std::vector<double> values;
        for (const Sample &sample : samples)
            values.push_back(sample.*field);
        return Bench::median(values);
    }
};

void compare(const char *platform, const QProcessEnvironment &environment) {
    Program sorvane{"sorvane", QStringLiteral(SORVANE_PROGRAM), {}, {}};
    const QStringList size = {QString::number(DesignedWidth), QString::number(DesignedHeight)};
    Program empty{"minimal window, empty", QStringLiteral(MINIMAL_WINDOW_PROGRAM), size, {}};
    Program withText{"minimal window with text", QStringLiteral(MINIMAL_WINDOW_PROGRAM),
                     size + QStringList{QStringLiteral("ファイルを追加")}, {}};
    const std::vector<Program *> programs = {&empty, &withText, &sorvane};
    // One start of each untimed, so that all find the system's caches as warm.
    for (Program *program : programs)
        startOnce(program->path, program->arguments, environment);
    for (int run = 1; run <= Runs; ++run) {
        for (Program *program : programs) {
            const Sample sample = startOnce(program->path, program->arguments, environment);
            program->samples.push_back(sample);
            std::printf("%s, run %d, %s: first window shown after %.1f ms (own CPU %.1f ms), "
                        "resident %.1f MB (peak %.1f MB)\n",
                        platform, run, program->name, sample.ms, sample.cpuMs, sample.rssMiB,
                        sample.peakMiB);
        }
    }
    for (const Program *program : programs)
        std::printf("%s, %s, medians of %d runs: first window shown after %.1f ms (own CPU %.1f "
                    "ms), resident %.1f MB (peak %.1f MB)\n",
                    platform, program->name, Runs, program->median(&Sample::ms),
                    program->median(&Sample::cpuMs), program->median(&Sample::rssMiB),
                    program->median(&Sample::peakMiB));
    for (const Program *minimal : {&withText, &empty}) {
        const auto ratio = [&](double Sample::*field) {
            return sorvane.median(field) / minimal->median(field);
        };
        std::printf("%s, sorvane against the %s: time to the first window shown %.2f x%s, own "
                    "CPU %.2f x, resident memory %.2f x, peak %.2f x%s\n",
                    platform, minimal->name, ratio(&Sample::ms),
                    minimal == &withText ? " (goal <= 1.2)" : "", ratio(&Sample::cpuMs),
                    ratio(&Sample::rssMiB), ratio(&Sample::peakMiB),
                    minimal == &withText ? " (goal <= 1.15)" : "");
    }
}

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    // A settings file as a first close leaves it, in a folder of the benchmark's own.
    QTemporaryDir config;
    QTemporaryDir runtime;
    if (SettingsFile::save(config.filePath(QStringLiteral("sorvane/sorvane.ini")),
                           WindowSettings{}))
        qFatal("cannot write the settings file");

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    environment.insert(QStringLiteral("QT_PLUGIN_PATH"), QStringLiteral(FIRST_SHOWN_PLUGIN_PATH));
    environment.insert(QStringLiteral("QT_QPA_GENERIC_PLUGINS"), QStringLiteral("firstshown"));

    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    compare("offscreen", environment);

    const Xvfb xvfb;
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("DISPLAY"), xvfb.display());
    compare("Xvfb", environment);
    return 0;
}
