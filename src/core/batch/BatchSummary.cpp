/*
 * Turns the end statuses of a batch and its duration into short translated parts, which can then
 * be joined into one line. Each part keeps its outcome kind beside its text, so a caller can still
 * tell the parts apart before joining.
 */
#include "BatchSummary.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

QString elapsedText(qint64 elapsedMs) {
    // Rounded once, so that 59.96 seconds read as a minute rather than "60.0 秒".
    const qint64 tenths = (elapsedMs + 50) / 100;
    // 59949 ms gives 599 tenths and reads "59.9 秒"; 59950 ms gives 600 and goes on to the minutes.
    if (tenths < 600)
        return QCoreApplication::translate("BatchSummary", "%1 秒")
            .arg(QString::number(double(tenths) / 10, 'f', 1));
    // Rounded from the milliseconds again, not from the tenths: 60450 ms is 605 tenths, which
    // would round up to 61 seconds instead of 60.
    const qint64 seconds = (elapsedMs + 500) / 1000;
    return QCoreApplication::translate("BatchSummary", "%1 分 %2 秒")
        .arg(seconds / 60)
        .arg(seconds % 60);
}

} // namespace

QList<SummaryPart> batchSummary(const QList<JobStatus> &statuses, qint64 elapsedMs) {
    // The order here is the order of the parts; the texts are only marked here and translated in
    // the loop.
    const struct {
        JobStatus::Kind outcome;
        const char *text;
    } outcomes[] = {
        {JobStatus::Done, QT_TRANSLATE_NOOP("BatchSummary", "完了 %1")},
        {JobStatus::Error, QT_TRANSLATE_NOOP("BatchSummary", "エラー %1")},
        {JobStatus::Skipped, QT_TRANSLATE_NOOP("BatchSummary", "中止 %1")},
        {JobStatus::Interrupted, QT_TRANSLATE_NOOP("BatchSummary", "中断 %1")},
    };
    QList<SummaryPart> parts;
    for (const auto &[outcome, text] : outcomes) {
        // A copy: clang 14 cannot capture a structured binding.
        const auto count =
            std::count_if(statuses.begin(), statuses.end(),
                          [kind = outcome](const JobStatus &s) { return s.kind() == kind; });
        if (count > 0)
            parts.append(
                {outcome, QCoreApplication::translate("BatchSummary", text).arg(qint64(count))});
    }
    // Added unconditionally, so even an empty status list yields one part.
    parts.append({JobStatus::None, elapsedText(elapsedMs)});
    return parts;
}

QString summaryText(const QList<SummaryPart> &parts) {
    QStringList texts;
    for (const SummaryPart &part : parts)
        texts << part.text;
    return texts.join(QStringLiteral(" · "));
}
