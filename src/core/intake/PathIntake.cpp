#include "PathIntake.h"

#include "FileNameOrder.h"
#include "FolderListing.h"
#include "JobList.h"
#include "Platform.h"

#include <QDir>
#include <QFileInfo>

QString appendDroppedNames(const QStringList &names, JobList &jobs) {
    QStringList paths;
    QString unlisted;
    for (const QString &name : names) {
        if (!QFileInfo(name).isDir()) {
            paths.append(name);
            continue;
        }
        QStringList files;
        const bool listed = listFilesIn(name, files);
        // Listings come in the file system's own order, on Linux that of a hash.
        sortAsFileManagers(files);
        const QString folder =
            Platform::isPathDelimiter(name.back()) ? name : name + Platform::pathDelimiter();
        paths.reserve(paths.size() + files.size());
        for (const QString &file : std::as_const(files))
            paths.append(folder + file);
        if (!listed) {
            unlisted = name;
            break;
        }
    }
    jobs.append(paths);
    return unlisted;
}

ArgumentIntake appendArgumentPaths(const QStringList &paths, JobList &jobs) {
    QStringList existing;
    ArgumentIntake intake;
    for (const QString &path : paths) {
        // Joined, not cleaned: taking out "name/.." would change where a link leads.
        const QString absolute =
            QDir::isAbsolutePath(path) ? path : QDir::currentPath() + QLatin1Char('/') + path;
        if (!path.isEmpty() && QFileInfo::exists(absolute))
            existing.append(absolute);
        else
            intake.missing.append(path);
    }
    intake.unlistedFolder = appendDroppedNames(existing, jobs);
    return intake;
}
