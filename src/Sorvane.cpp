#include "Application.h"
#include "Main.h"

int main(int argc, char *argv[]) {
    SorvaneApplication app(argc, argv);
    TSorvaneMain window;
    window.show();
    return app.exec();
}
