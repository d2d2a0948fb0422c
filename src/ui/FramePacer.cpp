#include "FramePacer.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace {

// A frame at 60 Hz.
constexpr int FrameMs = 16;

} // namespace

FramePacer::FramePacer(QWidget *window) : QObject(window), m_window(window) {
    m_frameEnd.setSingleShot(true);
    // Qt asks for no further update while one is pending: the held one is asked for again.
    connect(&m_frameEnd, &QTimer::timeout, this, [this] {
        QCoreApplication::postEvent(m_window, new QEvent(QEvent::UpdateRequest),
                                    Qt::LowEventPriority);
    });
    window->installEventFilter(this);
}

bool FramePacer::eventFilter(QObject *watched, QEvent *event) {
    if (watched != m_window || event->type() != QEvent::UpdateRequest)
        return QObject::eventFilter(watched, event);
    const qint64 since = m_sinceUpdate.isValid() ? m_sinceUpdate.elapsed() : FrameMs;
    if (since < FrameMs) {
        if (!m_frameEnd.isActive())
            m_frameEnd.start(int(FrameMs - since));
        return true;
    }
    m_frameEnd.stop();
    m_sinceUpdate.start();
    return false;
}
