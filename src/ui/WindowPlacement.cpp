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

// The outer window's minimum, as designed at 96 pixels per inch, in device-independent pixels,
// so that it scales with the layout and every control stays inside the window.
constexpr QSize MinimumOuterSize(DesignedWidth, DesignedHeight);

constexpr int GrabbableSide = 50;

QSize scaled(const QSize &size, qreal factor) {
    return QSize(int(std::lround(size.width() * factor)), int(std::lround(size.height() * factor)));
}

QSize frameSize(const QWidget *window) {
    return window->frameGeometry().size() - window->geometry().size();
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

// The outer size in device-independent pixels for one in screen pixels: at least the minimum,
// no larger than all screens together, so that every edge can be reached.
QSize outerSizeToOpen(const QWidget *window, const QSize &screenPixels) {
    return scaled(screenPixels, 1.0 / window->devicePixelRatioF())
        .boundedTo(window->screen()->virtualSize())
        .expandedTo(MinimumOuterSize);
}

// Whether some screen's available area shows at least 50 by 50 pixels of the frame's top band.
bool titleAreaReachable(const QRect &frame) {
    const QRect titleArea(frame.topLeft(), QSize(frame.width(), GrabbableSide));
    const QList<QScreen *> screens = QGuiApplication::screens();
    return std::any_of(screens.begin(), screens.end(), [&](const QScreen *screen) {
        const QRect visible = screen->availableGeometry() & titleArea;
        return visible.width() >= GrabbableSide && visible.height() >= GrabbableSide;
    });
}

} // namespace

WindowPlacement::WindowPlacement(QWidget *window) : QObject(window), m_window(window) {
    window->installEventFilter(this);
    applyMinimumSize();
}

void WindowPlacement::restore(const WindowSettings &settings) {
    m_storedOuterSize = QSize(settings.width, settings.height);
    keepStoredOuterSize();
    if (settings.top && settings.left) {
        const QPoint topLeft(*settings.left, *settings.top);
        if (titleAreaReachable(QRect(topLeft, m_window->frameGeometry().size())))
            m_window->move(topLeft);
    }
}

void WindowPlacement::store(WindowSettings &settings) const {
    const QRect outer = outerPlace(m_window);
    settings.height = outer.height();
    settings.width = outer.width();
    settings.top = outer.top();
    settings.left = outer.left();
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
    keepStoredOuterSize();
}

// Qt limits the client area, while the minimum is that of the outer window: take off the frame.
void WindowPlacement::applyMinimumSize() {
    m_window->setMinimumSize(MinimumOuterSize - frameSize(m_window));
}

void WindowPlacement::keepStoredOuterSize() {
    if (!m_storedOuterSize)
        return;
    const QSize frame = frameSize(m_window);
    const qreal ratio = m_window->devicePixelRatioF();
    if (frame == m_frameSizedFor && ratio == m_ratioSizedFor)
        return;
    m_frameSizedFor = frame;
    m_ratioSizedFor = ratio;
    m_window->resize(outerSizeToOpen(m_window, *m_storedOuterSize) - frame);
    if (frame != QSize(0, 0))
        m_storedOuterSize.reset();
}
