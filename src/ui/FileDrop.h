#pragma once

#include "FolderFiles.h"
#include "IntakeReport.h"

#include <QObject>
#include <QStringList>

#include <functional>

class JobList;
class QAbstractItemView;
class QMimeData;

// JvDropTarget1: files and folders dropped onto a list view become entries of the job list.
// Entries reach the button rules through the list's own insertion signal, not from here.
class FileDropTarget : public QObject {
    Q_OBJECT
public:
    // Makes view accept drops; the target lives as long as the view. depth tells, at each drop,
    // how its folders are added.
    FileDropTarget(
        QAbstractItemView *view, JobList &jobs,
        std::function<FolderDepth()> depth = [] { return FolderDepth::OwnFiles; });

    // True when the data names at least one local file or folder.
    static bool carriesFileNames(const QMimeData *data);
    // Appends the local names the data carries, as appendDroppedNames (PathIntake.h) does; other
    // addresses are passed over.
    IntakeReport drop(const QMimeData *data);

signals:
    // What a drop found to tell the user, once the drop has ended: the place it was dragged
    // from waits for the drop's end, and must not wait for the user.
    void reported(const IntakeReport &report);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    JobList &m_jobs;
    std::function<FolderDepth()> m_depth;
};
