#pragma once

#include <QObject>
#include <QWidget>

// The control of the window with the given designed name. A name the window lacks ends the test
// program: every check after it would be about nothing.
template <typename T = QWidget> T *control(const QObject &window, const QString &name) {
    T *found = window.findChild<T *>(name);
    if (!found)
        qFatal("no control %s", qPrintable(name));
    return found;
}
