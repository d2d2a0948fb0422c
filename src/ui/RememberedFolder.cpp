/*
 * Picks a dialog's folder; a remembered path that names a file is refused.
 */
#include "RememberedFolder.h"

#include <QDir>
#include <QFileInfo>

QString dialogStartFolder(const QString &remembered) {
    return !remembered.isEmpty() && QFileInfo(remembered).isDir() ? remembered : QDir::homePath();
}
