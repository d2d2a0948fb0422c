/*
 * Splits the command line around the first "--" in two stages. The constructor copies what follows
 * it and lowers the argument count, and paths() later reads what Qt has left in front.
 * appendArgumentPaths then sorts these paths into existing ones, which join the job list, and
 * missing ones, which reportMissingPaths shows.
 */
#include "ProgramArguments.h"

#include "FileDrop.h"
#include "Platform.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>

#include <cstring>

ProgramArguments::ProgramArguments(int argc, char **argv) : m_applicationArgc(argc) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") != 0)
            continue;
        // For {prog, a, --, b} the count becomes 2 and b is kept here, so Qt sees prog and a.
        m_applicationArgc = i;
        for (int after = i + 1; after < argc; ++after)
            m_afterSeparator.append(Platform::argumentText(argv[after]));
        break;
    }
}

QStringList ProgramArguments::paths(char **argv) const {
    QStringList paths;
    // Qt holds this count by reference and lowers it for each option it takes, so the loop covers
    // what remains.
    for (int i = 1; i < m_applicationArgc; ++i)
        paths.append(Platform::argumentText(argv[i]));
    return paths + m_afterSeparator;
}

QStringList appendArgumentPaths(const QStringList &paths, JobList &jobs) {
    QStringList existing;
    QStringList missing;
    for (const QString &path : paths) {
        // Joined, not cleaned: taking out "name/.." would change where a link leads.
        const QString absolute =
            QDir::isAbsolutePath(path) ? path : QDir::currentPath() + QLatin1Char('/') + path;
        // An empty path would become the current folder with a slash, which exists and would pass
        // as found.
        if (!path.isEmpty() && QFileInfo::exists(absolute))
            existing.append(absolute);
        else
            missing.append(path);
    }
    appendDroppedNames(existing, jobs);
    return missing;
}

void reportMissingPaths(QStringList missing, QWidget *parent, const QString &title) {
    if (missing.isEmpty())
        return;
    missing.removeDuplicates();
    QString text = QCoreApplication::translate(
                       "ProgramArguments",
                       "次のファイルまたはフォルダが見つからないため、追加しませんでした。") +
                   QLatin1Char('\n');
    // Bracketed, so that an empty name or one ending in spaces still shows.
    for (const QString &path : std::as_const(missing))
        text +=
            QLatin1Char('\n') + QCoreApplication::translate("ProgramArguments", "「%1」").arg(path);
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Ok, parent);
    box.exec();
}
