#pragma once

#include <QIcon>
#include <QList>
#include <QString>

// An icon drawn at the given square sizes, one image file each, named by pattern with the size
// for %1. The files are read when the icon is first drawn, not when it is made: a window whose
// platform shows no icon (offscreen, most Wayland compositors) reads none at start.
QIcon iconFromFiles(const QString &pattern, const QList<int> &sizes);

// The program's icon, as window and application icon.
QIcon sorvaneIcon();
