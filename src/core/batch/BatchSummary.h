#pragma once

#include "JobStatus.h"

#include <QList>
#include <QString>

// One part of what a batch came to: the count of one outcome, or the time the batch took.
struct SummaryPart {
    JobStatus::Kind outcome; // None for the time
    QString text;
};

// What came of a batch, from its entries' statuses and the time it took in milliseconds: a count
// for each outcome that occurred, in the order 完了, エラー, 中止, 中断, then the time ("12.3 秒",
// from a minute on "2 分 5 秒"). Entries without an outcome (never reached) are not counted.
QList<SummaryPart> batchSummary(const QList<JobStatus> &statuses, qint64 elapsedMs);

// The parts as one line: "完了 8 · エラー 1 · 12.3 秒".
QString summaryText(const QList<SummaryPart> &parts);
