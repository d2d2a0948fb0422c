// The least a Qt Widgets program does to show a window, the yardstick for Sorvane's start: one
// window of the size given as arguments (Sorvane's own, so that both paint as many pixels), empty
// or, with a third argument, showing that text as one label. An empty window never loads a font,
// which no real program escapes: the fonts (fontconfig's set-up alone costs more than the rest of
// the empty window's start) are the larger part of a start, so the window with a line of text is
// the yardstick a program's start is measured against, and the empty one shows what they cost.
#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Minimal"));
    if (argc >= 3)
        window.resize(atoi(argv[1]), atoi(argv[2]));
    if (argc >= 4)
        (new QLabel(QString::fromLocal8Bit(argv[3]), &window))->move(8, 8);
    window.show();
    return app.exec();
}
