#pragma once

#include <QObject>
#include <QSize>

#include <optional>

class QWidget;
struct WindowSettings;

// The window's place on the screens: its designed minimum, which grows with the screen's scale
// and never exceeds the screen's available area, and the size and position the settings file
// keeps. The settings hold the outer size in the pixels of the screen it was measured on, with
// that screen's pixels per inch, while Qt sizes the client area in device-independent pixels of
// the window's screen; frame and screen are settled only once the window is shown, so the stored
// size is kept until then, and the minimum follows every change of screen.
class WindowPlacement : public QObject {
    Q_OBJECT
public:
    // Follows the window's frame and screen from now on.
    explicit WindowPlacement(QWidget *window);

    // Opens the window at the stored place: the outer size in device-independent pixels, bounded
    // by the minimum and the screen's available area, and the position when both coordinates are
    // there and some screen shows enough of the title area to grab it (else the system places the
    // window as a new one). A stored position is kept inside the available area of the screen
    // that holds its top left corner (else the one that shows most of its title area), moved
    // and, where the window is larger, shrunk, with the frame once the window manager has
    // framed it.
    void restore(const WindowSettings &settings);
    // The place as the settings file keeps it. A minimised window gives its restored place, a
    // maximised one its maximised bounds.
    void store(WindowSettings &settings) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fitFrameAndScreen();
    void applyMinimumSize();
    void keepStoredPlace();

    QWidget *m_window;
    std::optional<QSize> m_storedOuterSize; // until the window manager's frame is known
    QSize m_frameSizedFor;
    QSize m_availableSizedFor;
};
