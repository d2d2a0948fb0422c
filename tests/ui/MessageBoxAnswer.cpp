/*
 * Polls every 10 ms, also inside the event loop of a modal box, until a message box is active,
 * then records it and answers it once.
 */
#include "MessageBoxAnswer.h"

#include <QAbstractButton>
#include <QApplication>

MessageBoxAnswer::MessageBoxAnswer(QMessageBox::StandardButton answer) : m_answer(answer) {
    connect(&m_timer, &QTimer::timeout, this, &MessageBoxAnswer::poll);
    m_timer.start(10);
}

void MessageBoxAnswer::poll() {
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    if (!box)
        return;
    // Stopped before the click, so that a later box stays unanswered.
    m_timer.stop();
    seen = true;
    title = box->windowTitle();
    text = box->text();
    icon = box->icon();
    buttons = box->standardButtons();
    parent = box->parentWidget();
    if (QAbstractButton *button = box->button(m_answer))
        button->click();
    else
        box->reject();
}
