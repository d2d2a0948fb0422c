#pragma once

#include <QApplication>

class TSorvaneMain;

// The application object: name, version and icon, and the last stop for exceptions, which are
// shown by the general error report instead of crossing the event loop.
class SorvaneApplication : public QApplication {
    Q_OBJECT
public:
    SorvaneApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;

    // Shows the window and runs the event loop until it closes. A request from the system to end
    // the program (a kill, a closed terminal, Ctrl-C) closes the window without asking anything.
    int run(TSorvaneMain &window);
};
