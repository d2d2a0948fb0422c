#pragma once

#include <QString>
#include <QStringList>

class JobList;

// Appends names to jobs in their order as a drop does: a folder expanded to the files directly
// inside it, sorted as file managers show them, any other name unchanged. A folder that cannot
// be listed ends the intake: what came before it stays, and the folder is answered (empty when
// every name was taken in).
QString appendDroppedNames(const QStringList &names, JobList &jobs);

// What came of appending a program's path arguments.
struct ArgumentIntake {
    QStringList missing;   // the paths that do not exist, left out
    QString unlistedFolder; // the folder that could not be listed, where the intake ended
};

// Appends the paths as a drop of them would, a relative path taken from the current folder.
ArgumentIntake appendArgumentPaths(const QStringList &paths, JobList &jobs);
