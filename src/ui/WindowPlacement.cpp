#include "WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

constexpr int GrabbableSide = 50;

QSize scaled(const QSize &size, qreal factor) {
    return QSize(int(std::lround(size.width() * factor)), int(std::lround(size.height() * factor)));
}

} // namespace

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

QSize outerSizeToOpen(const QWidget *window, const QSize &screenPixels, const QSize &minimum) {
    return scaled(screenPixels, 1.0 / window->devicePixelRatioF())
        .boundedTo(window->screen()->virtualSize())
        .expandedTo(minimum);
}

bool titleAreaReachable(const QRect &frame) {
    const QRect titleArea(frame.topLeft(), QSize(frame.width(), GrabbableSide));
    const QList<QScreen *> screens = QGuiApplication::screens();
    return std::any_of(screens.begin(), screens.end(), [&](const QScreen *screen) {
        const QRect visible = screen->availableGeometry() & titleArea;
        return visible.width() >= GrabbableSide && visible.height() >= GrabbableSide;
    });
}
