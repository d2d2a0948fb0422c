/*
 * Blocks the caller in an event loop of its own until the box is closed; without a parent or an
 * active window, the box stands alone.
 */
#include "ErrorReport.h"

#include <QApplication>
#include <QMessageBox>

void showErrorReport(const QString &message, QWidget *parent) {
    QString text = message;
    if (!text.endsWith(QLatin1Char('.')))
        text += QLatin1Char('.');
    QMessageBox box(QMessageBox::Critical, QGuiApplication::applicationDisplayName(), text,
                    QMessageBox::Ok, parent ? parent : QApplication::activeWindow());
    box.exec();
}
