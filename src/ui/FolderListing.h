#pragma once

#include <QString>
#include <QStringList>

// Appends to files the names of the files directly inside folder (hidden files and names without
// a dot too, links to files, and links that lead nowhere), in the order the system lists them;
// folders, pipes, sockets and devices are left out. False when the folder cannot be listed; names
// read before the failure stay in files.
bool listFilesIn(const QString &folder, QStringList &files);
