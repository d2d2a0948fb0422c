#pragma once

#include <QElapsedTimer>
#include <QObject>

#include <chrono>

class BatchRunner;
class JobList;
class QLabel;
class QTableView;
class QWidget;

// Says after each batch what came of it, in the summary line under the list, where a click on
// the error count selects the failed entries; and where a batch that took long ends while the
// window is not active, draws the user's attention with the same words: the taskbar's hint and
// a desktop notification. The line is emptied when a new batch starts or the list is emptied.
class BatchEndReport : public QObject {
    Q_OBJECT
public:
    BatchEndReport(QWidget *window, QLabel *summaryLine, QTableView *list, JobList *jobs,
                   BatchRunner *runner);

    // A batch that takes longer than this asks for attention when it ends unseen.
    void setAttentionAfter(std::chrono::milliseconds duration) { m_attentionAfter = duration; }

private:
    void onBatchStarted();
    void onBatchEnded();
    void selectFailedEntries();

    QWidget *m_window;
    QLabel *m_summaryLine;
    QTableView *m_list;
    JobList *m_jobs;
    QElapsedTimer m_batchTime;
    std::chrono::milliseconds m_attentionAfter{std::chrono::seconds(10)};
};
