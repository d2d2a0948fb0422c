#pragma once

#include <QString>
#include <QStringList>

// Appends to files the names of everything directly inside folder that is not a folder itself
// (hidden files, names without a dot, links that lead to no folder, pipes, sockets, devices), in
// the order the system lists them. False when the folder cannot be listed; names read before the
// failure stay in files.
bool listFilesIn(const QString &folder, QStringList &files);
