#pragma once

#include <QObject>
#include <QTabWidget>
#include <QWidget>

// Every page of the window's tabs made, as showing each tab makes it; the current tab stays.
inline void makeEveryPage(const QObject &window) {
    auto *tabs = window.findChild<QTabWidget *>(QStringLiteral("PageControl1"));
    if (!tabs)
        return;
    const int current = tabs->currentIndex();
    for (int index = 0; index < tabs->count(); ++index)
        tabs->setCurrentIndex(index);
    tabs->setCurrentIndex(current);
}

// The control of the window with the given designed name, its page made where it is on a tab not
// yet shown. A name the window lacks ends the test program: every check after it would be about
// nothing.
template <typename T = QWidget> T *control(const QObject &window, const QString &name) {
    T *found = window.findChild<T *>(name);
    if (!found) {
        makeEveryPage(window);
        found = window.findChild<T *>(name);
    }
    if (!found)
        qFatal("no control %s", qPrintable(name));
    return found;
}
