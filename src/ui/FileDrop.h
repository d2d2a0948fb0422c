#pragma once

#include <QObject>
#include <QStringList>

class JobList;
class QAbstractItemView;
class QMimeData;

// Appends names to jobs in their order as a drop does: a folder expanded to the files directly
// inside it, sorted as file managers show them, any other name unchanged. A folder that cannot
// be listed ends the intake: what came before it stays.
void appendDroppedNames(const QStringList &names, JobList &jobs);

// JvDropTarget1: files and folders dropped onto a list view become entries of the job list.
// Entries reach the button rules through the list's own insertion signal, not from here.
class FileDropTarget : public QObject {
    Q_OBJECT
public:
    // Makes view accept drops; the target lives as long as the view.
    FileDropTarget(QAbstractItemView *view, JobList &jobs);

    // True when the data names at least one local file or folder.
    static bool carriesFileNames(const QMimeData *data);
    // Appends the local names the data carries, as appendDroppedNames does; other addresses
    // are passed over.
    void drop(const QMimeData *data);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    JobList &m_jobs;
};
