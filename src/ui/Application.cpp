/*
 * Gives the Qt application its identity and icon, runs the event loop for the main window, and
 * turns exceptions that escape event handling into an error report.
 */
#include "Application.h"

#include "ErrorReport.h"
#include "FileIcon.h"
#include "Main.h"
#include "Platform.h"

#include <exception>

SorvaneApplication::SorvaneApplication(int &argc, char **argv) : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("sorvane"));
    setApplicationVersion(QStringLiteral(SORVANE_VERSION));
    setDesktopFileName(QStringLiteral(SORVANE_APP_ID));
    setWindowIcon(sorvaneIcon());
}

bool SorvaneApplication::notify(QObject *receiver, QEvent *event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &error) {
        showErrorReport(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        showErrorReport(tr("不明なエラーが発生しました"));
    }
    // Reached only after an exception; false tells the sender that the event was not handled.
    return false;
}

int SorvaneApplication::run(TSorvaneMain &window) {
    // The callback holds window by reference, so window must outlive the event loop.
    Platform::watchEndRequests(&window, [&window] { window.closeWithoutAsking(); });
    window.show();
    return exec();
}
