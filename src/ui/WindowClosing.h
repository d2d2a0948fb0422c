#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class BatchRunner;
class QTimer;
class QWidget;

// How the window closes, watching its close requests itself: the settings are saved on every
// close request (FormCloseQuery), Shift keeps the window open, and a window that is to close
// while children run breaks them off and closes once the last has ended, so that no tool's
// output is left half written. When the system ends the program, nothing is asked and the wait
// is limited.
class WindowClosing : public QObject {
    Q_OBJECT
public:
    // save writes the settings and answers the failure's text. title heads the questions.
    WindowClosing(QWidget *window, BatchRunner *runner,
                  std::function<std::optional<QString>()> save, const QString &title);

    // A close that asks nothing, for when the system ends the program: open dialogs are
    // dismissed, running children are broken off and waited for (a few seconds at most), the
    // settings are saved, and the window closes whatever Shift or a failed save would say.
    void closeWithoutAsking();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Phase {
        Open,     // a close request asks about a running batch
        Breaking, // the user agreed to break off: the window closes after the last child
        Ending,   // the system ends the program: nothing is asked, the wait is limited
        WaitOver, // the limit has passed: the window closes whatever still runs
    };

    // FormCloseQuery: saves the settings and tells whether the window may close as far as they
    // and Shift go. A failed save is reported; when saving fails again, the user may close
    // without the settings, so that a location that is never writable does not keep the window
    // open. Saving comes first, so that Shift keeps the window open whatever else goes on.
    bool querySave();
    // After querySave: whether the window may close now as far as running children go; if not,
    // they are broken off (after asking, unless the system ends the program) and the window
    // closes by itself once the last has ended.
    bool childrenLetClose();
    bool confirmBreakAndClose();
    bool confirmCloseWithoutSaving();
    void closeLater();
    void onChildrenEnded();

    QWidget *m_window;
    BatchRunner *m_runner;
    std::function<std::optional<QString>()> m_save;
    QString m_title;
    Phase m_phase = Phase::Open;
    bool m_lastSaveFailed = false;
    QTimer *m_childWaitLimit;
};
