#include "WindowClosing.h"

#include "BatchRunner.h"
#include "ErrorReport.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

namespace {

// How long a close that asks nothing waits for broken-off children to clean up and end.
constexpr int ChildWaitLimitMs = 5000;

} // namespace

WindowClosing::WindowClosing(QWidget *window, BatchRunner *runner,
                             std::function<std::optional<QString>()> save, const QString &title)
    : QObject(window), m_window(window), m_runner(runner), m_save(std::move(save)), m_title(title),
      m_childWaitLimit(new QTimer(this)) {
    m_childWaitLimit->setSingleShot(true);
    m_childWaitLimit->setInterval(ChildWaitLimitMs);
    connect(m_childWaitLimit, &QTimer::timeout, this, [this] {
        m_phase = Phase::WaitOver;
        m_window->close();
    });
    connect(m_runner, &BatchRunner::childrenEnded, this, &WindowClosing::onChildrenEnded);
    window->installEventFilter(this);
}

bool WindowClosing::eventFilter(QObject *watched, QEvent *event) {
    if (watched != m_window || event->type() != QEvent::Close)
        return false;
    // Only a window that is to close asks about a running batch.
    event->setAccepted(querySave() && childrenLetClose());
    return true;
}

bool WindowClosing::querySave() {
    const std::optional<QString> failure = m_save();
    if (m_phase == Phase::Ending || m_phase == Phase::WaitOver) {
        // Nobody may be there to answer: the failure goes where the program was started from,
        // once.
        if (failure && !m_lastSaveFailed)
            qWarning("%s", qUtf8Printable(*failure));
        m_lastSaveFailed = failure.has_value();
        return true;
    }
    if (!failure) {
        m_lastSaveFailed = false;
        // Shift as held at this moment, not as the last input event had it.
        return !QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
    }
    if (m_lastSaveFailed)
        return confirmCloseWithoutSaving();
    m_lastSaveFailed = true;
    showErrorReport(*failure, m_window);
    return false;
}

bool WindowClosing::childrenLetClose() {
    if (!m_runner->childRunning() || m_phase == Phase::WaitOver) {
        m_childWaitLimit->stop();
        return true;
    }
    // Closing now would leave the children's output half written; break them off and close when
    // the last has ended, keeping the window responsive meanwhile.
    switch (m_phase) {
    case Phase::Open:
        if (confirmBreakAndClose()) {
            m_phase = Phase::Breaking;
            m_runner->requestBreak();
        }
        break;
    case Phase::Ending:
        if (!m_childWaitLimit->isActive()) {
            if (m_runner->state() != BatchRunner::State::Breaking)
                m_runner->requestBreak();
            m_childWaitLimit->start();
        }
        break;
    case Phase::Breaking:
    case Phase::WaitOver:
        break;
    }
    return false;
}

void WindowClosing::closeWithoutAsking() {
    if (m_phase == Phase::Ending || m_phase == Phase::WaitOver)
        return;
    m_phase = Phase::Ending;
    // An open dialog would keep the program running after the window has closed.
    while (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
        dialog->reject();
    // Queued, so that the dismissed dialogs have returned first, with any close they belonged to.
    closeLater();
}

void WindowClosing::onChildrenEnded() {
    if (m_phase != Phase::Breaking && m_phase != Phase::Ending)
        return;
    // Should Shift keep the window open after all, a later batch is asked about again.
    if (m_phase == Phase::Breaking)
        m_phase = Phase::Open;
    closeLater(); // after the runner's handling of the end has finished
}

void WindowClosing::closeLater() {
    QMetaObject::invokeMethod(
        m_window, [this] { m_window->close(); }, Qt::QueuedConnection);
}

bool WindowClosing::confirmBreakAndClose() {
    return QMessageBox::question(m_window, m_title, tr("処理中です。中断して終了しますか?"),
                                 QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

bool WindowClosing::confirmCloseWithoutSaving() {
    return QMessageBox::question(
               m_window, m_title, tr("設定を保存できませんでした。保存せずに終了しますか?"),
               QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}
