#include "FileDrop.h"

#include "FileNameOrder.h"
#include "JobList.h"

#include <QAbstractItemView>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

#include <algorithm>

FileDropTarget::FileDropTarget(QAbstractItemView *view, JobList &jobs,
                               std::function<FolderDepth()> depth)
    : QObject(view), m_jobs(jobs), m_depth(std::move(depth)) {
    view->setAcceptDrops(true);
    view->viewport()->setAcceptDrops(true);
    view->viewport()->installEventFilter(this);
}

bool FileDropTarget::carriesFileNames(const QMimeData *data) {
    if (!data || !data->hasUrls())
        return false;
    const QList<QUrl> urls = data->urls();
    return std::any_of(urls.begin(), urls.end(), [](const QUrl &url) { return url.isLocalFile(); });
}

namespace {

// A folder by its own name, as a file manager shows it; the root by its path.
QString folderName(const QString &folder) {
    const QString name = QFileInfo(QDir::cleanPath(folder)).fileName();
    return name.isEmpty() ? QDir::toNativeSeparators(folder) : name;
}

} // namespace

IntakeReport appendDroppedNames(const QStringList &names, JobList &jobs, FolderDepth depth) {
    IntakeReport report;
    const FileManagerOrder order;
    // Names that are no folder, added together up to the next folder.
    QStringList named;
    const auto appendNamed = [&named, &jobs] {
        jobs.append(named);
        named.clear();
    };
    for (const QString &name : names) {
        if (!QFileInfo(name).isDir()) {
            named.append(name);
            continue;
        }
        appendNamed();
        const FolderFiles found = folderFiles(name, depth, order);
        jobs.append(found.paths, name);
        report.unreadable += found.unreadable;
        if (depth == FolderDepth::OwnFiles) {
            if (!found.complete)
                return report;
            if (found.paths.isEmpty() && found.subfolders > 0)
                report.onlySubfolders.append({folderName(name), found.subfolders});
        }
    }
    appendNamed();
    return report;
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
        if (const IntakeReport report = drop(dropEvent->mimeData()); !report.isEmpty())
            QMetaObject::invokeMethod(
                this, [this, report] { emit reported(report); }, Qt::QueuedConnection);
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}
