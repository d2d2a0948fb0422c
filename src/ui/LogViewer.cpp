#include "LogViewer.h"

#include "FramePacer.h"
#include "JobList.h"

#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>

LogViewer::LogViewer(JobList *jobs, int row, QWidget *parent)
    : QWidget(parent, Qt::Window), m_jobs(jobs), m_entry(jobs->reference(row)),
      m_view(new QPlainTextEdit(this)) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("ログ - %1").arg(jobs->entry(row).name));
    resize(640, 360);

    m_view->setObjectName(QStringLiteral("LogView"));
    m_view->setReadOnly(true);
    m_view->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_view->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_view->setPlaceholderText(tr("まだ何も実行されていません"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);

    // Escape as in a dialog, and the desktop's own keys for closing a window (Ctrl+W).
    auto *closeKeys = new QShortcut(this);
    closeKeys->setKeys(QKeySequence::keyBindings(QKeySequence::Close)
                       << QKeySequence(Qt::Key_Escape));
    connect(closeKeys, &QShortcut::activated, this, &QWidget::close);
    placeOver(parent->window());

    m_refreshTimer.setSingleShot(true);
    m_refreshTimer.setInterval(RefreshIntervalMs);
    connect(&m_refreshTimer, &QTimer::timeout, this, &LogViewer::refresh);
    connect(jobs, &JobList::logChanged, this, &LogViewer::onLogChanged);
    refresh();
}

void LogViewer::placeOver(const QWidget *owner) {
    // Not shown yet, the window has no frame of its own; the owner's tells how large it will be.
    const QSize decoration = owner->frameGeometry().size() - owner->size();
    QRect frame(QPoint(), size() + decoration);
    frame.moveCenter(owner->frameGeometry().center());
    // A window at a screen's edge would push the log partly off the screen.
    const QRect available = owner->screen()->availableGeometry();
    frame.moveLeft(
        std::max(std::min(frame.left(), available.right() + 1 - frame.width()), available.left()));
    frame.moveTop(
        std::max(std::min(frame.top(), available.bottom() + 1 - frame.height()), available.top()));
    move(frame.topLeft());
}

void LogViewer::onLogChanged(int row) {
    if (m_entry.isValid() && m_entry.row() == row && !m_refreshTimer.isActive())
        m_refreshTimer.start();
}

void LogViewer::refresh() {
    if (!m_entry.isValid())
        return;
    const QString text = m_jobs->logText(m_entry.row());
    if (text == m_shown)
        return;
    // A reader at the end keeps following; one who scrolled up stays where they are.
    QScrollBar *bar = m_view->verticalScrollBar();
    const bool following = bar->value() == bar->maximum();
    if (!m_shown.isEmpty() && text.startsWith(m_shown)) {
        QTextCursor end(m_view->document());
        end.movePosition(QTextCursor::End);
        end.insertText(QStringView(text).sliced(m_shown.size()).toString());
    } else {
        m_view->setPlainText(text);
    }
    m_shown = text;
    if (following)
        bar->setValue(bar->maximum());
}
