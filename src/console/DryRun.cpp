#include "DryRun.h"

#include "EntryPlan.h"
#include "GainCommand.h"
#include "GainQueue.h"
#include "JobList.h"
#include "Modes.h"
#include "Paths.h"

#include <QCoreApplication>
#include <QDir>

#include <algorithm>

namespace {

QString tr(const char *text) {
    return QCoreApplication::translate("DryRun", text);
}

QString line(const QString &text) {
    return QStringLiteral("    ") + text + u'\n';
}

QString skipped(const QString &reason) {
    return line(JobStatus(JobStatus::Skipped).text() + QStringLiteral(": ") + reason);
}

QString entryPlanText(const EntryPlan &plan, const Mode &mode, const BatchOptions &options,
                      const FileFacts &facts) {
    if (plan.action == EntryPlan::Action::Skip)
        return skipped(plan.reason);
    QString text;
    if (!plan.outputFolder.isEmpty() && !facts.exists(plan.outputFolder))
        text += line(tr("フォルダを作成: %1").arg(QDir::toNativeSeparators(plan.outputFolder)));
    const QString feeder =
        plan.piped ? plan.piped->feeder.displayText() + QStringLiteral(" | ") : QString();
    text += line(QStringLiteral("$ ") + feeder + plan.ExecCmd.displayText());
    for (const QString &file : plan.files)
        text += line(tr("書き込み: %1").arg(QDir::toNativeSeparators(file)));
    if (plan.closing && plan.closing->deleteSource)
        text += line(tr("削除: %1").arg(QDir::toNativeSeparators(plan.source)));
    if (mode.wantsReplayGain(options))
        text += line(tr("その後、アルバムの新しいファイルに wvgain でリプレイゲインを書き込みます"));
    return text;
}

// An entry sees the files the entries before it would write, as after their runs.
QString compressOrUnpackText(const JobList &jobs, const Mode &mode, const BatchOptions &options,
                             const ToolPaths &tools) {
    QStringList written;
    FileFacts facts = factsOnDisk([](const QString &) { return false; });
    facts.exists = [onDisk = facts.exists, &written](const QString &file) {
        return onDisk(file) || std::any_of(written.begin(), written.end(), [&file](const QString &w) {
                   return sameFile(w, file);
               });
    };
    QString text;
    for (int row = 0; row < jobs.count(); ++row) {
        const EntryPlan plan = planEntry(mode, jobs.entry(row).path(), options, tools, facts);
        text += jobs.entry(row).path() + u'\n' + entryPlanText(plan, mode, options, facts);
        written << plan.files;
    }
    return text;
}

// The wvgain calls as the runner makes them: an album's call at its first entry.
QString replayGainText(JobList &list, const Mode &mode, const BatchOptions &options,
                       const ToolPaths &tools) {
    GainQueue queue(&list);
    QList<QPersistentModelIndex> duplicates;
    QString text;
    for (int row = 0; row < list.count(); ++row) {
        text += list.entry(row).path() + u'\n';
        const QPersistentModelIndex entry = list.reference(row);
        if (duplicates.contains(entry))
            text += skipped(list.logText(row).trimmed());
        else if (queue.passClaimed(row))
            text += line(tr("上のアルバムの wvgain に含まれます"));
        else if (!mode.takes(list.entry(row).path()))
            text += skipped(notTakenReason(mode));
        else
            text += line(QStringLiteral("$ ") +
                         gainCommand(tools.gainer, options.gain,
                                     queue.albumFrom(row, mode, options.gain.albumGain,
                                                     &duplicates)
                                         .files)
                             .displayText());
    }
    return text;
}

} // namespace

QString dryRunText(JobList &jobs, const BatchOptions &options, const ToolPaths &tools) {
    const Mode *mode = modeOfTab(options.activeTab);
    if (!mode)
        return {};
    return mode->writesReplayGain ? replayGainText(jobs, *mode, options, tools)
                                  : compressOrUnpackText(jobs, *mode, options, tools);
}
