#include "PathIntake.h"

#include "FileNameOrder.h"
#include "JobList.h"

#include <QDir>
#include <QFileInfo>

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
    // All of a drop in one insertion, so that a view updates once: the names that are no folder
    // together up to the next folder, each folder's files added from it.
    QList<JobAddition> additions;
    const auto named = [&additions]() -> QStringList & {
        if (additions.isEmpty() || !additions.last().addedFrom.isEmpty())
            additions.append(JobAddition{});
        return additions.last().paths;
    };
    for (const QString &name : names) {
        if (!QFileInfo(name).isDir()) {
            named().append(name);
            continue;
        }
        const FolderFiles found = folderFiles(name, depth, order);
        additions.append(JobAddition{found.paths, name});
        report.unreadable += found.unreadable;
        if (depth == FolderDepth::OwnFiles) {
            if (!found.complete) {
                report.endedAt = QDir::toNativeSeparators(name);
                jobs.append(additions);
                return report;
            }
            if (found.paths.isEmpty() && found.subfolders > 0)
                report.onlySubfolders.append({folderName(name), found.subfolders});
        }
    }
    jobs.append(additions);
    return report;
}

IntakeReport appendArgumentPaths(const QStringList &paths, JobList &jobs, FolderDepth depth) {
    QStringList existing;
    QStringList missing;
    for (const QString &path : paths) {
        // Joined, not cleaned: taking out "name/.." would change where a link leads.
        const QString absolute =
            QDir::isAbsolutePath(path) ? path : QDir::currentPath() + QLatin1Char('/') + path;
        if (!path.isEmpty() && QFileInfo::exists(absolute))
            existing.append(absolute);
        else
            missing.append(path);
    }
    IntakeReport report = appendDroppedNames(existing, jobs, depth);
    report.missing = missing;
    return report;
}
