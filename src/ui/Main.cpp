#include "Main.h"

TSorvaneMain::TSorvaneMain(QWidget *parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Sorvane"));
}
