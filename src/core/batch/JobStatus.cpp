/*
 * Builds percentage statuses and words them for display, keeping the number and its digit count
 * apart.
 */
#include "JobStatus.h"

JobStatus JobStatus::percentage(QStringView digits) {
    JobStatus status(Percentage);
    status.m_digits = quint8(digits.size());
    status.m_percent = digits.toUShort();
    return status;
}

QString JobStatus::text() const {
    switch (m_kind) {
    case None:
        return QString();
    case Percentage:
        // The digits "07" are held as 7 with width 2, so padding gives "07%" again.
        return QStringLiteral("%1%").arg(m_percent, m_digits, 10, QLatin1Char('0'));
    case Done:
        return tr("完了");
    case Error:
        return tr("エラー");
    case Skipped:
        return tr("中止");
    case Interrupted:
        return tr("中断");
    }
    return QString();
}
