#pragma once

#include <QString>

class QWidget;

// The application's general error report: a modal box with the message, ending with ".", titled
// with the application's title. parent defaults to the active window.
void showErrorReport(const QString &message, QWidget *parent = nullptr);
