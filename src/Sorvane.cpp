#include "Application.h"
#include "GuiPlatform.h"
#include "Main.h"
#include "Platform.h"
#include "ProgramArguments.h"
#include "Translations.h"

int main(int argc, char *argv[]) {
    argv = Platform::programArguments(argc, argv);
    ProgramArguments arguments(argc, argv);
    chooseGuiPlatformOptions();
    SorvaneApplication app(arguments.applicationArgc(), argv);
    installTranslations();
    TSorvaneMain window;
    const QStringList paths = arguments.paths(argv);
    // Once the event loop runs, so that the window is up behind a message about missing paths.
    if (!paths.isEmpty())
        QMetaObject::invokeMethod(
            &window, [&window, paths] { window.appendPaths(paths); }, Qt::QueuedConnection);
    return app.run(window);
}
