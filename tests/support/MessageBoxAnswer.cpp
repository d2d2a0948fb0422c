/*
 * Copies what the box shows into plain members before answering it, so a test can check them once
 * the box is gone; without the wanted button, it rejects the box.
 */
#include "MessageBoxAnswer.h"

#include <QAbstractButton>

MessageBoxAnswer::MessageBoxAnswer(QMessageBox::StandardButton answer)
    : m_modal([this, answer](QMessageBox *box) {
          seen = true;
          title = box->windowTitle();
          text = box->text();
          icon = box->icon();
          buttons = box->standardButtons();
          parent = box->parentWidget();
          if (QAbstractButton *button = box->button(answer))
              button->click();
          else
              box->reject();
      }) {}
