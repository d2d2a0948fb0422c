// The least a Qt Widgets program does to show a window, the yardstick for Sorvane's start: one
// empty window of the size given as arguments (Sorvane's own, so that both paint as many pixels).
#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Minimal"));
    if (argc >= 3)
        window.resize(atoi(argv[1]), atoi(argv[2]));
    window.show();
    return app.exec();
}
