/*
 * Turns drags over an item view into job list entries. An event filter answers the drag and drop
 * events itself, so the view's own handling doesn't get them. A drop hands its local paths to
 * appendDroppedNames with the depth asked for at that moment, and a report with something to tell
 * goes out later as a signal.
 */
#include "FileDrop.h"

#include "JobList.h"
#include "PathIntake.h"

#include <QAbstractItemView>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include <algorithm>

FileDropTarget::FileDropTarget(QAbstractItemView *view, JobList &jobs,
                               std::function<FolderDepth()> depth)
    : QObject(view), m_jobs(jobs), m_depth(std::move(depth)) {
    view->setAcceptDrops(true);
    view->viewport()->setAcceptDrops(true);
    // Drag events of a scroll area arrive at its viewport, so a filter on the view itself would
    // miss them.
    view->viewport()->installEventFilter(this);
}

bool FileDropTarget::carriesFileNames(const QMimeData *data) {
    if (!data || !data->hasUrls())
        return false;
    const QList<QUrl> urls = data->urls();
    // One local URL is enough: a file dragged along with a web link is accepted, and drop() leaves
    // out the link.
    return std::any_of(urls.begin(), urls.end(), [](const QUrl &url) { return url.isLocalFile(); });
}

IntakeReport FileDropTarget::drop(const QMimeData *data) {
    QStringList names;
    for (const QUrl &url : data->urls()) {
        if (url.isLocalFile())
            names.append(url.toLocalFile());
    }
    return appendDroppedNames(names, m_jobs, m_depth());
}

bool FileDropTarget::eventFilter(QObject *watched, QEvent *event) {
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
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
        dropEvent->setDropAction(Qt::CopyAction);
        dropEvent->accept();
        // The lambda copies the report because it runs from the event loop, after this local is
        // gone. With this as context, the call is dropped if the target is destroyed first.
        if (const IntakeReport report = drop(dropEvent->mimeData()); !report.isEmpty())
            QMetaObject::invokeMethod(
                this, [this, report] { emit reported(report); }, Qt::QueuedConnection);
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}
