/*
 * Plans each entry of a batch and turns the plans into text without running a tool. dryRunText
 * looks up the mode of the active tab and hands the list to one of two walkers: one plans files
 * through planEntry, the other groups albums through GainQueue. The first walker carries a
 * DryRunState from row to row, and its file lookups read that state, so the rows have to be
 * visited in list order.
 */
#include "DryRun.h"

#include "Companions.h"
#include "EntryPlan.h"
#include "GainCommand.h"
#include "GainQueue.h"
#include "JobList.h"
#include "Modes.h"
#include "Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>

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

// What the entries before would have made and written.
struct DryRunState {
    // Keyed by folderKey, like madeFolders, so both can be asked with the same key.
    QHash<QString, QString> writers; // each file an entry would write, with that entry's source
    QSet<QString> madeFolders;       // and the folders made for it, with their parents
    CompanionFolders companionFolders;
};

// A skipped entry returns before state is touched, so it makes no folder and claims no companions
// ahead of the entries after it.
QString entryPlanText(const EntryPlan &plan, const Mode &mode, const BatchOptions &options,
                      const FileFacts &facts, DryRunState &state) {
    if (plan.action == EntryPlan::Action::Skip)
        return skipped(plan.reason);
    QString text;
    if (!plan.outputFolder.isEmpty() && !facts.exists(plan.outputFolder)) {
        text += line(tr("フォルダを作成: %1").arg(QDir::toNativeSeparators(plan.outputFolder)));
        // Walks up from the new folder and stops at the first one already recorded, since its
        // parents were recorded with it. For /a/b the keys of /a/b, /a and / go in; the parent of
        // / is / again, which ends the loop.
        for (QString folder = QDir::cleanPath(plan.outputFolder);
             !state.madeFolders.contains(folderKey(folder)); folder = QFileInfo(folder).path())
            state.madeFolders.insert(folderKey(folder));
    }
    const QString feeder =
        plan.piped ? plan.piped->feeder.displayText() + QStringLiteral(" | ") : QString();
    text += line(QStringLiteral("$ ") + feeder + plan.ExecCmd.displayText());
    for (const QString &file : plan.files)
        text += line(tr("書き込み: %1").arg(QDir::toNativeSeparators(file)));
    if (plan.closing && plan.closing->deleteSource)
        text += line(tr("削除: %1").arg(QDir::toNativeSeparators(plan.source)));
    // Once per pair of folders, as the first entry of the folder copies them.
    if (plan.companions && state.companionFolders.claim(*plan.companions)) {
        for (const CompanionFile &companion : companionFilesOf(*plan.companions))
            text += line(tr("コピー: %1 → %2")
                             .arg(QDir::toNativeSeparators(companion.source),
                                  QDir::toNativeSeparators(companion.target)));
    }
    if (mode.wantsReplayGain(options))
        text +=
            line(tr("その後、アルバムの新しいファイルに wvgain でリプレイゲインを書き込みます"));
    return text;
}

// An entry sees the files the entries before it would write, as after their runs.
QString compressOrUnpackText(const JobList &jobs, const Mode &mode, const BatchOptions &options,
                             const ToolPaths &tools) {
    DryRunState state;
    // The lambdas hold state by reference, so state is declared before facts and outlives it. A
    // file no entry has written gives an empty string as its writer.
    FileFacts facts =
        factsOnDisk([](const QString &) { return false; },
                    [&state](const QString &file) { return state.writers.value(folderKey(file)); });
    // The disk lookup is copied into the lambda before facts.exists is replaced; calling
    // facts.exists from inside would recurse without end.
    facts.exists = [onDisk = facts.exists, &state](const QString &file) {
        const QString key = folderKey(file);
        return onDisk(file) || state.writers.contains(key) || state.madeFolders.contains(key);
    };
    QString text;
    for (int row = 0; row < jobs.count(); ++row) {
        const JobEntry &entry = jobs.entry(row);
        const EntryPlan plan =
            planEntry(mode, entry.path(), options, tools, facts, entry.addedFrom);
        text += entry.path() + u'\n' + entryPlanText(plan, mode, options, facts, state);
        // Recorded only after the entry is planned, so that it does not meet its own files as
        // already written, while a later entry with the same target does.
        for (const QString &file : plan.files)
            state.writers.insert(folderKey(file), entry.path());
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
        // albumFrom fills duplicates while an earlier row is handled, so this test comes before
        // the row is offered to the queue. The reason shown is the row's own log text.
        if (duplicates.contains(entry))
            text += skipped(list.logText(row).trimmed());
        else if (queue.passClaimed(row))
            text += line(tr("上のアルバムの wvgain に含まれます"));
        else if (!mode.takes(list.entry(row).path()))
            text += skipped(notTakenReason(mode));
        else
            text += line(
                QStringLiteral("$ ") +
                gainCommand(tools.gainer, options.gain,
                            queue.albumFrom(row, mode, options.gain.albumGain, &duplicates).files)
                    .displayText());
    }
    return text;
}

} // namespace

QString dryRunText(JobList &jobs, const BatchOptions &options, const ToolPaths &tools) {
    const Mode *mode = modeOfTab(options.activeTab);
    // A tab without a mode gives an empty text.
    if (!mode)
        return {};
    return mode->writesReplayGain ? replayGainText(jobs, *mode, options, tools)
                                  : compressOrUnpackText(jobs, *mode, options, tools);
}
