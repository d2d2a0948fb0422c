#pragma once

#include <QRect>

class QWidget;

// The outer window's place as the settings file keeps it: size in screen pixels, position in
// desktop coordinates (screen pixels wherever the desktop is not scaled; Qt offers no public
// mapping to physical pixels across screens of different scales). A minimised window gives its
// restored place, a maximised one its maximised bounds.
QRect outerPlace(const QWidget *window);

// The outer size of a place from the settings file in the window's device-independent pixels.
QSize outerSizeFromScreenPixels(const QWidget *window, const QSize &screenPixels);

// Whether a window whose outer frame is at frame shows enough of its title area on some screen's
// available area to be grabbed with the mouse: at least 50 by 50 pixels of its top band.
bool titleAreaReachable(const QRect &frame);
