#pragma once

#include <QPersistentModelIndex>
#include <QString>
#include <QTimer>
#include <QWidget>

class JobList;
class QPlainTextEdit;

// A modeless window with one entry's log, read-only and selectable, that follows the log while
// the entry runs. Once the entry is removed it keeps what it last showed. It opens centred on
// its parent's window and closes with Escape or the desktop's close keys.
class LogViewer : public QWidget {
    Q_OBJECT
public:
    LogViewer(JobList *jobs, int row, QWidget *parent);

    // The entry it follows; invalid once removed.
    const QPersistentModelIndex &entry() const { return m_entry; }

private:
    // Centres the window on owner, kept inside the available area of owner's screen.
    void placeOver(const QWidget *owner);
    void onLogChanged(int row);
    void refresh();

    JobList *m_jobs;
    QPersistentModelIndex m_entry;
    QPlainTextEdit *m_view;
    QString m_shown;
    // A tool may print many lines a second; the view catches up a few times a second.
    QTimer m_refreshTimer;
};
