#pragma once

#include "ModalAnswer.h"

#include <QMessageBox>
#include <QPointer>

// Answers the next message box that becomes the active modal widget, as a person would: notes
// what it shows, then presses the given button.
class MessageBoxAnswer {
public:
    explicit MessageBoxAnswer(QMessageBox::StandardButton answer);

    bool seen = false;
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QPointer<QWidget> parent;

private:
    ModalAnswer<QMessageBox> m_modal;
};
