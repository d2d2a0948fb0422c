#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// What a folder holds directly, each list in the order the system lists them: its files (hidden
// files and names without a dot too, links to files, and links that lead nowhere) and its folders
// (links to folders too); pipes, sockets and devices are left out.
struct FolderContents {
    QStringList files;
    QStringList folders;
};

// Appends what folder holds to contents. False when the folder cannot be listed whole; names read
// before the failure stay in contents.
bool listFolder(const QString &folder, FolderContents &contents);

// The same for every path that leads to one folder, through links too, and different for
// different folders; empty when it cannot be told (the folder cannot be reached).
QByteArray folderIdentity(const QString &folder);
