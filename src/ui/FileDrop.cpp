/*
 * Watches the drag and drop events of a view's viewport, accepting or refusing a drag by what it
 * carries and turning a drop into entries of the job list. Folders are expanded one level deep,
 * and all the paths of a drop reach the list in a single append. These events end here, so the
 * view's own drop handling doesn't see them.
 */
#include "FileDrop.h"

#include "FileNameOrder.h"
#include "FolderListing.h"
#include "JobList.h"
#include "Platform.h"

#include <QAbstractItemView>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

#include <algorithm>

FileDropTarget::FileDropTarget(QAbstractItemView *view, JobList &jobs)
    : QObject(view), m_jobs(jobs) {
    view->setAcceptDrops(true);
    view->viewport()->setAcceptDrops(true);
    // In a scrolling view the viewport is the widget under the mouse and receives the drag events,
    // so the filter sits there and not on the view.
    view->viewport()->installEventFilter(this);
}

bool FileDropTarget::carriesFileNames(const QMimeData *data) {
    if (!data || !data->hasUrls())
        return false;
    const QList<QUrl> urls = data->urls();
    // One local address is enough to take the drag; drop() leaves out the others.
    return std::any_of(urls.begin(), urls.end(), [](const QUrl &url) { return url.isLocalFile(); });
}

void appendDroppedNames(const QStringList &names, JobList &jobs) {
    QStringList paths;
    for (const QString &name : names) {
        if (!QFileInfo(name).isDir()) {
            paths.append(name);
            continue;
        }
        QStringList files;
        const bool listed = listFilesIn(name, files);
        // Listings come in the file system's own order, on Linux that of a hash.
        sortAsFileManagers(files);
        // A root such as "/" already ends with the delimiter and gets no second one. back() has a
        // character to read, as an empty name is no folder.
        const QString folder =
            Platform::isPathDelimiter(name.back()) ? name : name + Platform::pathDelimiter();
        paths.reserve(paths.size() + files.size());
        for (const QString &file : std::as_const(files))
            paths.append(folder + file);
        // What was read before the failure is already in paths. Of folders A, B and C, with B
        // failing halfway, A and the first part of B are appended and C is skipped.
        if (!listed)
            break;
    }
    jobs.append(paths);
}

void FileDropTarget::drop(const QMimeData *data) {
    QStringList names;
    for (const QUrl &url : data->urls()) {
        if (url.isLocalFile())
            names.append(url.toLocalFile());
    }
    appendDroppedNames(names, m_jobs);
}

bool FileDropTarget::eventFilter(QObject *watched, QEvent *event) {
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // A drag enter event is a kind of drag move event, so one cast serves both.
        auto *drag = static_cast<QDragMoveEvent *>(event);
        if (carriesFileNames(drag->mimeData())) {
            drag->setDropAction(Qt::CopyAction);
            drag->accept();
        } else {
            drag->ignore();
        }
        return true;
    }
    case QEvent::Drop: {
        auto *dropEvent = static_cast<QDropEvent *>(event);
        if (!carriesFileNames(dropEvent->mimeData())) {
            dropEvent->ignore();
            return true;
        }
        // Reported as a copy whatever the source proposed: a source told of a move may delete its
        // originals.
        dropEvent->setDropAction(Qt::CopyAction);
        dropEvent->accept();
        drop(dropEvent->mimeData());
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}
