#pragma once

#include <QMessageBox>
#include <QPointer>
#include <QTimer>

// Answers the next message box that becomes the active modal widget, as a person would: notes
// what it shows, then presses the given button.
class MessageBoxAnswer : public QObject {
    Q_OBJECT
public:
    explicit MessageBoxAnswer(QMessageBox::StandardButton answer);

    bool seen = false;
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QPointer<QWidget> parent;

private:
    void poll();

    QMessageBox::StandardButton m_answer;
    QTimer m_timer;
};
