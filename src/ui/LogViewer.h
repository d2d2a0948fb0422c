#pragma once

#include <QPersistentModelIndex>
#include <QString>
#include <QTimer>
#include <QWidget>

class JobList;
class QPlainTextEdit;

// A modeless window with one entry's log, read-only and selectable, that follows the log while
// the entry runs. Once the entry is removed it keeps what it last showed.
class LogViewer : public QWidget {
    Q_OBJECT
public:
    LogViewer(JobList *jobs, int row, QWidget *parent);

    // The entry it follows; invalid once removed.
    const QPersistentModelIndex &entry() const { return m_entry; }

private:
    void onLogChanged(int row);
    void refresh();

    JobList *m_jobs;
    QPersistentModelIndex m_entry;
    QPlainTextEdit *m_view;
    QString m_shown;
    // A tool may print many lines a second; the view catches up a few times a second.
    QTimer m_refreshTimer;
};
