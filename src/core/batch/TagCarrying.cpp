/*
 * Carries a source's tags over to a finished output, either as a cue sheet file or as tags written
 * into the output itself. What could not be carried is logged first, whatever follows. A failed
 * write ends the work with a Reason and Failed; otherwise the outcome depends on whether anything
 * was left behind.
 */
#include "TagCarrying.h"

#include "CueSheetText.h"
#include "TagReport.h"
#include "TagWriting.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSaveFile>

namespace {

QString tr(const char *text) {
    return QCoreApplication::translate("TagCarrying", text);
}

// Any suffix other than flac, in upper or lower case, counts as WavPack; the result shapes the
// logged summary and details, not the writing.
TagTarget targetOf(const QString &output) {
    return QFileInfo(output).suffix().compare(QLatin1String("flac"), Qt::CaseInsensitive) == 0
               ? TagTarget::Flac
               : TagTarget::WavPack;
}

// All or nothing, as the tags are.
QString writeCueSheet(const QString &path, const QString &text, const QString &restored) {
    // QSaveFile writes to a temporary file and puts it in place on commit, so a failure leaves a
    // cue sheet already at path as it was.
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) &&
        file.write(cueSheetForRestored(text, QFileInfo(restored).fileName())) >= 0 && file.commit())
        return {};
    return tr("キューシートを書けません: %1 (%2)").arg(path, file.errorString());
}

} // namespace

TagOutcome carryTags(const TagTransfer &transfer, const QString &output, const LogNote &log) {
    const CarriedTags &tags = transfer.tags;
    for (const QString &line : notCarriedLines(tags))
        log(line, JobLog::Note::Plain);
    // With a cue sheet file to write, the output's own tags are left untouched.
    if (!transfer.cueSheetFile.isEmpty()) {
        const QString problem = writeCueSheet(transfer.cueSheetFile, tags.cueSheet, output);
        if (!problem.isEmpty()) {
            log(problem, JobLog::Note::Reason);
            return TagOutcome::Failed;
        }
        log(tr("キューシートを書きました: %1").arg(transfer.cueSheetFile), JobLog::Note::Plain);
    } else if (!tags.nothingToWrite()) {
        const QString problem = writeCarriedTags(output, tags);
        if (!problem.isEmpty()) {
            log(problem, JobLog::Note::Reason);
            return TagOutcome::Failed;
        }
        log(carriedSummary(tags, targetOf(output)), JobLog::Note::Plain);
        // Logged as Aside, so that a long list of keys does not replace the summary as the entry's
        // message.
        for (const QString &line : carriedDetails(tags, targetOf(output)))
            log(line, JobLog::Note::Aside);
    }
    // Reached also when there was nothing to write, so an entry can be PartlyCarried without any
    // write.
    return tags.notCarried.isEmpty() ? TagOutcome::Carried : TagOutcome::PartlyCarried;
}

QString whySourceStays(const QString &source) {
    return tr("引き継げなかったものがあるため、ソースファイルを残しました: %1").arg(source);
}
