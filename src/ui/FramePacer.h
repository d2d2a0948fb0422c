#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

class QWidget;

// How often what a batch changes all the time is shown again: its share and the title, and an
// open log. A bar of 100 steps moves smoothly enough at ten times a second, and each of its
// repaints costs more than a short file's whole run through the list.
inline constexpr int RefreshIntervalMs = 100;

// Paints a window at most once a frame: an update asked for sooner after the last paint waits,
// with all the window's changes until then, for the frame's end. A batch of short files changes
// the list, the bar and the title many times a frame, and every paint costs far more than a
// change.
class FramePacer : public QObject {
public:
    explicit FramePacer(QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_window;
    QElapsedTimer m_sinceUpdate;
    QTimer m_frameEnd;
};
