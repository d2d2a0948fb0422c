#pragma once

#include <QString>
#include <QStringList>

class FileManagerOrder;

// How a dropped or chosen folder is added: the files directly inside it, or (SubfoldersCheckBox)
// the files of its whole tree that some mode takes.
enum class FolderDepth { OwnFiles, WholeTree };

// The files a folder adds, and what was found on the way.
struct FolderFiles {
    QStringList paths;      // in the order they are added, each beginning with the folder's name
    bool complete = true;   // every folder was read whole
    QStringList unreadable; // with the whole tree: the folders not read whole
    int subfolders = 0;     // with its own files: the folders directly inside it
};

// The files of folder (named with or without the delimiter at its end) at depth, in order:
// - its own files: every file, in the order file managers show them;
// - the whole tree: the files some mode takes, folder by folder, each folder's files and
//   subfolders alike in that order, a subfolder's files where the subfolder stands. Each folder
//   is entered once, whichever links lead to it again; a folder that cannot be read is passed
//   over and named.
FolderFiles folderFiles(const QString &folder, FolderDepth depth, const FileManagerOrder &order);
