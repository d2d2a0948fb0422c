#pragma once

#include <QWidget>

// The one window of Sorvane.
class TSorvaneMain : public QWidget {
    Q_OBJECT
public:
    explicit TSorvaneMain(QWidget *parent = nullptr);
};
