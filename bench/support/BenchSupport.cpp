#include "BenchSupport.h"

#include "JobList.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace Bench {

WindowEnvironment::WindowEnvironment() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
}

QStringList writeShortWavs(const QString &folder, int count) {
    QStringList paths;
    for (int i = 0; i < count; ++i) {
        paths << QDir(folder).filePath(QStringLiteral("f%1.wav").arg(i));
        TestSupport::writeWav(paths.last(), 0.5, 2, 44100, unsigned(i));
    }
    return paths;
}

void requireAllDone(const JobList &jobs) {
    for (int row = 0; row < jobs.count(); ++row) {
        if (jobs.entry(row).status != JobStatus::Done)
            qFatal("entry %d ended %s", row, qPrintable(jobs.entry(row).status.text()));
    }
}

double medianRatio(const QString &label, const std::function<qint64()> &baseline,
                   const std::function<qint64()> &measured, int rounds) {
    std::vector<double> ratios;
    for (int round = 1; round <= rounds; ++round) {
        const qint64 plain = baseline();
        const qint64 timed = measured();
        ratios.push_back(double(timed) / double(plain));
        std::printf("%s, round %d: %lld ms, plain QProcess %lld ms, ratio %.3f\n",
                    qPrintable(label), round, static_cast<long long>(timed),
                    static_cast<long long>(plain), ratios.back());
    }
    std::sort(ratios.begin(), ratios.end());
    return ratios[ratios.size() / 2];
}

} // namespace Bench
