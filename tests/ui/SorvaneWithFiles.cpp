// sorvane as it runs with files named on its command line, and Exec pressed once they are in the
// list: a test can then end the real program in the middle of a batch.
#include "Application.h"
#include "Main.h"

#include <QPushButton>

int main(int argc, char *argv[]) {
    SorvaneApplication app(argc, argv);
    TSorvaneMain window;
    const QStringList paths = QCoreApplication::arguments().mid(1);
    QMetaObject::invokeMethod(
        &window,
        [&window, paths] {
            window.appendPaths(paths);
            window.findChild<QPushButton *>("ExecButton")->click();
        },
        Qt::QueuedConnection);
    return app.run(window);
}
