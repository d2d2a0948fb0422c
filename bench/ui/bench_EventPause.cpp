// The longest pause of the window's event loop while a long tagged file is finished: a FLAC of
// 28 minutes of noisy 44.1 kHz stereo (about 300 MB of audio), a dozen tags and a 1 MB cover,
// into WavPack with its tags carried, started with "実行" in the shown window. A timer at 1 ms in
// the window's thread records the largest gap between its timeouts; the same timer over an idle
// window gives the machine's floor. Prints each round and the medians in ms. An optional argument
// sets the number of rounds (5 by default).
#include "JobList.h"
#include "Main.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include "BenchSupport.h"
#include "TestSupport.h"
#include "WindowRun.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr double FileSeconds = 28 * 60;
constexpr qsizetype CoverBytes = 1024 * 1024;
constexpr int IdleMs = 1000;

// Records the largest gap between the timeouts of a 1 ms timer in the thread it is made in.
class LoopGaps {
public:
    LoopGaps() {
        m_tick.setTimerType(Qt::PreciseTimer);
        m_tick.setInterval(1);
        QObject::connect(&m_tick, &QTimer::timeout, [this] {
            m_largestNs = std::max(m_largestNs, m_sinceTick.nsecsElapsed());
            m_sinceTick.start();
        });
        m_sinceTick.start();
        m_tick.start();
    }

    double largestMs() const { return double(m_largestNs) / 1e6; }

private:
    QTimer m_tick;
    QElapsedTimer m_sinceTick;
    qint64 m_largestNs = 0;
};

// The FLAC of the noisy WAV that TestSupport writes: noise keeps its size near the audio's.
QString writeLongFlac(const QString &folder) {
    const QString wav = Bench::writeWavs(folder, 1, FileSeconds).first();
    const QString flac = QFileInfo(wav).path() + QStringLiteral("/long.flac");
    if (!TestSupport::runsCleanly(QStringLiteral("flac"), {QStringLiteral("-s"), QStringLiteral("-0"),
                                                           QStringLiteral("-o"), flac, wav}))
        qFatal("cannot write %s", qPrintable(flac));
    QFile::remove(wav);
    return flac;
}

} // namespace

int main(int argc, char *argv[]) {
    const Bench::WindowEnvironment environment;
    QApplication app(argc, argv);
    const int rounds = Bench::roundsFrom(argc, argv);
    QTemporaryDir dir;
    const QString source = writeLongFlac(dir.path());
    Bench::tagAsTrack(source, Bench::noisePng(CoverBytes));

    TSorvaneMain window;
    window.setToolPaths(TestSupport::realTools());
    window.jobList()->append(QStringList{source});
    Bench::showSettled(window);

    std::vector<double> idle;
    std::vector<double> batch;
    for (int round = 1; round <= rounds; ++round) {
        {
            const LoopGaps gaps;
            Bench::runEventLoopFor(IdleMs);
            idle.push_back(gaps.largestMs());
        }
        const LoopGaps gaps;
        const qint64 wall = Bench::timeWindow(window, 1);
        batch.push_back(gaps.largestMs());
        const QString output = dir.filePath(QStringLiteral("long.wv"));
        std::printf("round %d: %lld ms for %lld bytes into %lld; longest pause %.1f ms (idle "
                    "%.1f ms)\n",
                    round, static_cast<long long>(wall),
                    static_cast<long long>(QFileInfo(source).size()),
                    static_cast<long long>(QFileInfo(output).size()), batch.back(), idle.back());
        std::fflush(stdout);
    }
    std::printf("longest pause of the window's event loop, median of %d rounds: %.1f ms while the "
                "tagged file was finished, %.1f ms idle\n",
                rounds, Bench::median(batch), Bench::median(idle));
    return 0;
}
