#pragma once

#include "BatchOptions.h"
#include "FolderFiles.h"
#include "IntakeReport.h"

#include <QStringList>

class JobList;

// How the batch's options have folders added: with SubfoldersCheckBox, their whole tree.
inline FolderDepth folderDepthFor(const BatchOptions &options) {
    return options.subfolders ? FolderDepth::WholeTree : FolderDepth::OwnFiles;
}

// Appends names to jobs in their order as a drop does: a folder expanded to its files at depth
// (see folderFiles), added from that folder, any other name unchanged. With its own files only, a
// folder that cannot be listed ends the intake: what came before it stays. Answers what the user
// is to be told: the unreadable folders of a tree, the folders holding only subfolders.
IntakeReport appendDroppedNames(const QStringList &names, JobList &jobs,
                                FolderDepth depth = FolderDepth::OwnFiles);

// Appends the paths as a drop of them would at depth, a relative path taken from the current
// folder; answers what the drop answers, and the paths that do not exist, which are left out.
IntakeReport appendArgumentPaths(const QStringList &paths, JobList &jobs, FolderDepth depth);
