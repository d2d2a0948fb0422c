#include "LogViewer.h"

#include "JobList.h"

#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QVBoxLayout>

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

    m_refreshTimer.setSingleShot(true);
    m_refreshTimer.setInterval(100);
    connect(&m_refreshTimer, &QTimer::timeout, this, &LogViewer::refresh);
    connect(jobs, &JobList::logChanged, this, &LogViewer::onLogChanged);
    refresh();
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
