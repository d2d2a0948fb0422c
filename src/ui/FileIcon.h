#pragma once

#include <QIcon>
#include <QList>
#include <QString>

// An icon drawn at the given square sizes, one image file each, named by pattern with the size
// for %1. The files are read when the icon is first drawn, not when it is made: a window whose
// platform shows no icon (offscreen, most Wayland compositors) reads none at start.
QIcon iconFromFiles(const QString &pattern, const QList<int> &sizes);

// The program's icon, as window and application icon, at every size from 16 to 256.
QIcon sorvaneIcon();
// The sizes of it a window's first frame needs, the title bar's and the task bar's, up to 64: an
// X11 window sends every size its icon has as it is made, 0.6 MB and a tenth of the start for
// the larger two, which the window then gets once it is shown.
QIcon sorvaneFirstIcon();
