#include "WindowPlacement.h"

#include "SettingsFile.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace {

// The outer window's size as designed at 96 pixels per inch, in device-independent pixels, so
// that it scales with the layout: its minimum wherever the screen holds it.
constexpr QSize DesignedOuterSize(DesignedWidth, DesignedHeight);

constexpr int GrabbableSide = 50;

QSize scaled(const QSize &size, qreal factor) {
    return QSize(int(std::lround(size.width() * factor)), int(std::lround(size.height() * factor)));
}

QSize frameSize(const QWidget *window) {
    return window->frameGeometry().size() - window->geometry().size();
}

QSize availableSize(const QWidget *window) {
    return window->screen()->availableGeometry().size();
}

// The designed minimum, where the screen is smaller no larger than its available area, so that
// every edge can be reached; the tab area scrolls to make up for it.
QSize minimumOuterSize(const QSize &available) {
    return DesignedOuterSize.boundedTo(available);
}

// The outer place in desktop coordinates (screen pixels wherever the desktop is not scaled; Qt
// offers no public mapping to physical pixels across screens of different scales) and the size
// in screen pixels.
QRect outerPlace(const QWidget *window) {
    QRect frame = window->frameGeometry();
    if (window->isMinimized() && !window->isMaximized()) {
        const QRect client = window->geometry();
        const QMargins margins(client.left() - frame.left(), client.top() - frame.top(),
                               frame.right() - client.right(), frame.bottom() - client.bottom());
        frame = window->normalGeometry() + margins;
    }
    return QRect(frame.topLeft(), scaled(frame.size(), window->devicePixelRatioF()));
}

// The outer size in device-independent pixels for a stored one: at least the minimum, no larger
// than the screen's available area.
QSize outerSizeToOpen(const QSize &size, const QSize &available) {
    return size.boundedTo(available).expandedTo(minimumOuterSize(available));
}

// The frame's top band, where the title bar is grabbed.
QRect titleArea(const QRect &frame) {
    return QRect(frame.topLeft(), QSize(frame.width(), GrabbableSide));
}

// Whether some screen's available area shows at least 50 by 50 pixels of the frame's top band.
bool titleAreaReachable(const QRect &frame) {
    const QList<QScreen *> screens = QGuiApplication::screens();
    return std::any_of(screens.begin(), screens.end(), [&](const QScreen *screen) {
        const QRect visible = screen->availableGeometry() & titleArea(frame);
        return visible.width() >= GrabbableSide && visible.height() >= GrabbableSide;
    });
}

// The screen a placed frame is kept on: the one whose available area holds its top left corner,
// where the title bar begins, else the one that shows the most of its top band, else the
// fallback. The window's own screen is no guide before it is shown.
QScreen *screenToKeepOn(const QRect &frame, QScreen *fallback) {
    QScreen *best = fallback;
    qint64 bestArea = 0;
    for (QScreen *screen : QGuiApplication::screens()) {
        if (screen->availableGeometry().contains(frame.topLeft()))
            return screen;
        const QRect visible = screen->availableGeometry() & titleArea(frame);
        const qint64 area = qint64(visible.width()) * visible.height();
        if (area > bestArea) {
            best = screen;
            bestArea = area;
        }
    }
    return best;
}

// The frame, no larger than the area, moved the least that puts it inside.
QPoint topLeftInside(const QRect &frame, const QRect &area) {
    return QPoint(std::clamp(frame.left(), area.left(), area.right() - frame.width() + 1),
                  std::clamp(frame.top(), area.top(), area.bottom() - frame.height() + 1));
}

} // namespace

WindowPlacement::WindowPlacement(QWidget *window) : QObject(window), m_window(window) {
    window->installEventFilter(this);
    applyMinimumSize();
}

void WindowPlacement::restore(const WindowSettings &settings) {
    // The stored pixels back at 96 pixels per inch, whatever scale the next screen has.
    m_storedOuterSize = scaled(QSize(settings.width, settings.height),
                               qreal(DesignedPixelsPerInch) / settings.pixelsPerInch);
    if (settings.top && settings.left) {
        const QPoint topLeft(*settings.left, *settings.top);
        if (titleAreaReachable(QRect(topLeft, *m_storedOuterSize)))
            m_window->move(topLeft);
    }
    keepStoredPlace();
}

void WindowPlacement::store(WindowSettings &settings) const {
    const QRect outer = outerPlace(m_window);
    settings.height = outer.height();
    settings.width = outer.width();
    settings.top = outer.top();
    settings.left = outer.left();
    settings.pixelsPerInch =
        int(std::lround(DesignedPixelsPerInch * m_window->devicePixelRatioF()));
}

bool WindowPlacement::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_window) {
        if (event->type() == QEvent::Show) {
            // A new native window comes with a new handle; the connection is made once per
            // handle.
            connect(m_window->windowHandle(), &QWindow::screenChanged, this,
                    &WindowPlacement::fitFrameAndScreen, Qt::UniqueConnection);
            fitFrameAndScreen();
        } else if (event->type() == QEvent::Move) {
            // The window manager's frame is known only after the window has been framed, and it
            // arrives with a move; until then the whole minimum goes to the client area.
            fitFrameAndScreen();
        }
    }
    return QObject::eventFilter(watched, event);
}

// The frame's size in device-independent pixels and the screen's scale change with the screen.
void WindowPlacement::fitFrameAndScreen() {
    applyMinimumSize();
    keepStoredPlace();
}

// Qt limits the client area, while the minimum is that of the outer window: take off the frame.
void WindowPlacement::applyMinimumSize() {
    m_window->setMinimumSize(minimumOuterSize(availableSize(m_window)) - frameSize(m_window));
}

// A place the settings gave is kept inside a screen's available area; where the system places
// the window as a new one, it keeps it on the screen itself.
void WindowPlacement::keepStoredPlace() {
    if (!m_storedOuterSize)
        return;
    const QSize frame = frameSize(m_window);
    const bool placed = m_window->testAttribute(Qt::WA_Moved);
    const QPoint topLeft = m_window->frameGeometry().topLeft();
    const QRect available =
        placed ? screenToKeepOn(QRect(topLeft, *m_storedOuterSize), m_window->screen())
                     ->availableGeometry()
               : m_window->screen()->availableGeometry();
    if (frame == m_frameSizedFor && available.size() == m_availableSizedFor)
        return;
    m_frameSizedFor = frame;
    m_availableSizedFor = available.size();
    const QSize outerSize = outerSizeToOpen(*m_storedOuterSize, available.size());
    m_window->resize(outerSize - frame);
    if (frame != QSize(0, 0))
        m_storedOuterSize.reset();
    if (placed) {
        const QPoint inside = topLeftInside(QRect(topLeft, outerSize), available);
        if (inside != topLeft)
            m_window->move(inside);
    }
}
