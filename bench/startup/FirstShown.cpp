// Loaded into a program through QT_QPA_GENERIC_PLUGINS=firstshown, it waits for the first window
// to be exposed and, once that exposure has been painted, prints one line and ends the program:
//   first shown <monotonic clock, ns> <own CPU, ms> <VmHWM, kB> <VmRSS, kB>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QGenericPlugin>
#include <QWindow>

#include <chrono>
#include <cstdio>
#include <unistd.h>

#include <sys/resource.h>

namespace {

long statusKiB(const QByteArray &status, const char *field) {
    const qsizetype at = status.indexOf(field);
    if (at < 0)
        return -1;
    return status.mid(at + qsizetype(qstrlen(field))).trimmed().split(' ').value(0).toLong();
}

double ownCpuMs() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

class FirstShownWatcher : public QObject {
public:
    FirstShownWatcher() { QCoreApplication::instance()->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        auto *window = qobject_cast<QWindow *>(watched);
        if (!m_seen && event->type() == QEvent::Expose && window && window->isExposed()) {
            m_seen = true;
            // Widgets paint and flush while handling the exposure; a queued call runs after.
            QMetaObject::invokeMethod(this, &FirstShownWatcher::report, Qt::QueuedConnection);
        }
        return false;
    }

private:
    void report() {
        const qint64 now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                               std::chrono::steady_clock::now().time_since_epoch())
                               .count();
        QFile file(QStringLiteral("/proc/self/status"));
        const QByteArray status = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        std::printf("first shown %lld %.1f %ld %ld\n", static_cast<long long>(now), ownCpuMs(),
                    statusKiB(status, "VmHWM:"), statusKiB(status, "VmRSS:"));
        std::fflush(stdout);
        // Nothing after the first frame is measured: no shutdown, no settings written.
        _exit(0);
    }

    bool m_seen = false;
};

} // namespace

class FirstShownPlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "firstshown.json")
public:
    QObject *create(const QString &, const QString &) override { return new FirstShownWatcher; }
};

#include "FirstShown.moc"
