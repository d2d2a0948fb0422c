#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringView>

// What the current batch has made of an entry: nothing yet, the percentage its tool reported,
// or its outcome.
class JobStatus {
    Q_DECLARE_TR_FUNCTIONS(JobStatus)

public:
    enum Kind : quint8 { None, Percentage, Done, Error, Skipped, Interrupted };

    JobStatus(Kind kind = None) : m_kind(kind) {}
    // One to three digits as the tool printed them; leading zeros are kept for the text.
    static JobStatus percentage(QStringView digits);

    Kind kind() const { return m_kind; }
    int percent() const { return m_percent; }
    // The words the list shows: "", "n%", "完了", "エラー", "中止" or "中断", in the language
    // of the installed translation.
    QString text() const;

    bool operator==(const JobStatus &) const = default;

private:
    Kind m_kind;
    quint8 m_digits = 0;
    quint16 m_percent = 0;
};
