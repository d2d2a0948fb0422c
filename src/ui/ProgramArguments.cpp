#include "ProgramArguments.h"

#include "FileDrop.h"
#include "Platform.h"

#include <QDir>
#include <QFileInfo>

#include <cstring>

ProgramArguments::ProgramArguments(int argc, char **argv) : m_applicationArgc(argc) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") != 0)
            continue;
        m_applicationArgc = i;
        for (int after = i + 1; after < argc; ++after)
            m_afterSeparator.append(Platform::argumentText(argv[after]));
        break;
    }
}

QStringList ProgramArguments::paths(char **argv) const {
    QStringList paths;
    for (int i = 1; i < m_applicationArgc; ++i)
        paths.append(Platform::argumentText(argv[i]));
    return paths + m_afterSeparator;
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
