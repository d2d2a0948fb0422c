#include "Main.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    TSorvaneMain window;
    window.show();
    return app.exec();
}
