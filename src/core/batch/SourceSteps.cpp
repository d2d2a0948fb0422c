/*
 * Finishes an entry's source: its modification time goes to the outputs, then it is deleted or a
 * note says why it stays. A failure in either step is logged and goes no further, as nothing is
 * returned to the caller.
 */
#include "SourceSteps.h"

#include "EntryPlan.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace {

QString tr(const char *text) {
    return QCoreApplication::translate("SourceSteps", text);
}

} // namespace

void copySourceTimeStamp(const QString &source, const QStringList &outputs, const LogNote &log) {
    const QDateTime modified = QFileInfo(source).lastModified();
    for (const QString &output : outputs) {
        QFile file(output);
        if (!file.exists())
            continue;
        // Setting the time needs an open file, and ReadWrite keeps the contents where WriteOnly
        // alone would empty them.
        if (!file.open(QIODevice::ReadWrite) ||
            !file.setFileTime(modified, QFileDevice::FileModificationTime))
            log(tr("タイムスタンプをコピーできません: %1 (%2)").arg(output, file.errorString()),
                JobLog::Note::Detail);
    }
}

void deleteSourceFile(const QString &source, const LogNote &log) {
    QFile file(source);
    if (file.remove())
        log(tr("ソースファイルを削除しました: %1").arg(source), JobLog::Note::Plain);
    else
        log(tr("ソースファイルを削除できません: %1 (%2)").arg(source, file.errorString()),
            JobLog::Note::Detail);
}

void closeSource(const QString &source, const SourceClosing &closing, const QStringList &outputs,
                 const QString &keptBecause, const LogNote &log) {
    // The time is read from the source itself, so this must come before the deletion.
    if (closing.copyTimeStamp)
        copySourceTimeStamp(source, outputs, log);
    // keptBecause is logged just where a deletion was asked for.
    if (!closing.deleteSource)
        return;
    if (keptBecause.isEmpty())
        deleteSourceFile(source, log);
    else
        log(keptBecause, JobLog::Note::Plain);
}
