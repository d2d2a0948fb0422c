#pragma once

#include <QRect>

class QWidget;

// The outer window's place as the settings file keeps it: size in screen pixels, position in
// desktop coordinates (screen pixels wherever the desktop is not scaled; Qt offers no public
// mapping to physical pixels across screens of different scales). A minimised window gives its
// restored place, a maximised one its maximised bounds.
QRect outerPlace(const QWidget *window);

// The outer size, in the window's device-independent pixels, at which it opens for a size from the
// settings file in its screen's pixels: at least minimum, given in device-independent pixels so
// that it grows with the screen's scale as the layout does; no larger than all screens together,
// so that every edge can be reached.
QSize outerSizeToOpen(const QWidget *window, const QSize &screenPixels, const QSize &minimum);

// Whether a window whose outer frame is at frame shows enough of its title area on some screen's
// available area to be grabbed with the mouse: at least 50 by 50 pixels of its top band.
bool titleAreaReachable(const QRect &frame);
