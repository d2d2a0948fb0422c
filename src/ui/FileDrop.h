#pragma once

#include <QObject>
#include <QStringList>

class JobList;
class QAbstractItemView;
class QMimeData;

// JvDropTarget1: files and folders dropped onto a list view become entries of the job list.
// Entries reach the button rules through the list's own insertion signal, not from here.
class FileDropTarget : public QObject {
    Q_OBJECT
public:
    // Makes view accept drops; the target lives as long as the view.
    FileDropTarget(QAbstractItemView *view, JobList &jobs);

    // True when the data names at least one local file or folder.
    static bool carriesFileNames(const QMimeData *data);
    // Appends the local names the data carries, as appendDroppedNames (PathIntake.h) does; other
    // addresses are passed over, and a folder that cannot be listed ends the drop silently.
    void drop(const QMimeData *data);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    JobList &m_jobs;
};
