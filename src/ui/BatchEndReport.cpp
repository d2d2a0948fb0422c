/*
 * Times a batch from its start signal and, when it ends or Break releases it, sums up the status
 * of the list's rows in one line of rich text. The same parts, still plain, serve the desktop
 * notification. A click on the error link leads back into the list, where rows are picked by the
 * status they hold at that moment, not the one they had at the batch's end.
 */
#include "BatchEndReport.h"

#include "BatchRunner.h"
#include "BatchSummary.h"
#include "DesktopNotification.h"
#include "JobList.h"

#include <QApplication>
#include <QItemSelection>
#include <QLabel>
#include <QTableView>

namespace {

const QString FailedLink = QStringLiteral("failed");

// The summary as rich text, the error count a link.
QString summaryLine(QList<SummaryPart> parts) {
    // parts is a copy, so the markup added here stays out of the caller's list, which onBatchEnded
    // passes on as plain text afterwards.
    for (SummaryPart &part : parts) {
        // Escaping comes first: done after the link is put around the text, it would turn the
        // link's own brackets into visible characters.
        part.text = part.text.toHtmlEscaped();
        if (part.outcome == JobStatus::Error)
            part.text = QStringLiteral("<a href=\"%1\">%2</a>").arg(FailedLink, part.text);
    }
    return summaryText(parts);
}

} // namespace

BatchEndReport::BatchEndReport(QWidget *window, QLabel *summaryLine, QTableView *list,
                               JobList *jobs, BatchRunner *runner)
    : QObject(window), m_window(window), m_summaryLine(summaryLine), m_list(list), m_jobs(jobs) {
    setObjectName(QStringLiteral("BatchEndReport"));
    // Set outright, since a label left to guess the format could take a summary without a link for
    // plain text and show its escapes as typed.
    m_summaryLine->setTextFormat(Qt::RichText);
    connect(m_summaryLine, &QLabel::linkActivated, this, [this](const QString &link) {
        if (link == FailedLink)
            selectFailedEntries();
    });
    connect(runner, &BatchRunner::batchStarted, this, &BatchEndReport::onBatchStarted);
    connect(runner, &BatchRunner::batchEnded, this, &BatchEndReport::onBatchEnded);
    // A halted batch ends when Break releases it.
    connect(runner, &BatchRunner::breakReleased, this, &BatchEndReport::onBatchEnded);
    // The signal comes after the rows are gone, so count() is already the new one; while entries
    // remain, the summary stays.
    connect(m_jobs, &JobList::rowsRemoved, this, [this] {
        if (m_jobs->count() == 0)
            m_summaryLine->clear();
    });
}

void BatchEndReport::onBatchStarted() {
    m_summaryLine->clear();
    m_batchTime.start();
}

void BatchEndReport::onBatchEnded() {
    QList<JobStatus> statuses;
    statuses.reserve(m_jobs->count());
    for (int row = 0; row < m_jobs->count(); ++row)
        statuses << m_jobs->entry(row).status;
    // Counted from batchStarted without pause, so the time a halted batch waited for its release
    // is included.
    const qint64 elapsedMs = m_batchTime.elapsed();
    const QList<SummaryPart> parts = batchSummary(statuses, elapsedMs);
    m_summaryLine->setText(summaryLine(parts));

    const bool unseen = !m_window->isActiveWindow() || m_window->isMinimized();
    // The limit itself is still quiet: with the default of 10 s, 10000 ms draws no attention and
    // 10001 ms does.
    if (unseen && std::chrono::milliseconds(elapsedMs) > m_attentionAfter) {
        QApplication::alert(m_window);
        showDesktopNotification(summaryText(parts));
    }
}

void BatchEndReport::selectFailedEntries() {
    QItemSelection failed;
    for (int row = 0; row < m_jobs->count(); ++row) {
        if (m_jobs->entry(row).status.kind() == JobStatus::Error)
            failed.select(m_jobs->index(row, 0), m_jobs->index(row, JobList::ColumnCount - 1));
    }
    // With no failed entry left, the empty selection still clears what was selected before.
    m_list->selectionModel()->select(failed, QItemSelectionModel::ClearAndSelect);
    if (!failed.isEmpty()) {
        // NoUpdate moves the current cell without touching the selection; the plain form could
        // shrink it to this one entry.
        m_list->selectionModel()->setCurrentIndex(failed.first().topLeft(),
                                                  QItemSelectionModel::NoUpdate);
        m_list->scrollTo(failed.first().topLeft());
    }
    m_list->setFocus();
}
