#include "Application.h"

#include "ErrorReport.h"
#include "FileIcon.h"
#include "Main.h"
#include "Platform.h"

#include <QThreadPool>

#include <exception>

SorvaneApplication::SorvaneApplication(int &argc, char **argv) : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("sorvane"));
    setApplicationVersion(QStringLiteral(SORVANE_VERSION));
    setDesktopFileName(QStringLiteral(SORVANE_APP_ID));
    setWindowIcon(sorvaneFirstIcon());
    // Qt's painting hands the pieces of a large image operation to the global thread pool, which
    // makes a thread for each core at the first one: the window's first paint made six, each
    // with its stack and memory arena, for work the window's few small images never need spread.
    QThreadPool::globalInstance()->setMaxThreadCount(1);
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
