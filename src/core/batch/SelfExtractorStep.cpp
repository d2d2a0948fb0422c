#include "EntryRecipe.h"

#include "ChildProcess.h"
#include "FileJoin.h"
#include "Modes.h"

#include <QCoreApplication>

namespace {

QString tr(const char *text) {
    return QCoreApplication::translate("SelfExtractorStep", text);
}

// The tab active now decides, as with every option read when an entry's tool has ended.
StepStart startSelfExtractor(EntryState &entry) {
    const BatchOptions options = entry.currentOptions();
    const Mode *mode = modeOfTab(options.activeTab);
    if (!entry.GListItem.isValid() || !mode || !mode->wantsSelfExtractor(options))
        return StepSkipped{};
    if (mode->readsFlac(entry.plan.source))
        entry.log(tr("自己展開実行ファイルが復元するのは、FLAC をデコードした WAV です"),
                  JobLog::Note::Plain);
    if (entry.plan.selfExtractorCommand) {
        entry.copy->setCommand(*entry.plan.selfExtractorCommand);
        return StepChild{entry.copy};
    }
    // Where the system has no command for it, Sorvane joins the files itself.
    const SelfExtractorFiles &files = entry.plan.selfExtractor;
    entry.log(tr("自己展開実行ファイルを作成: %1").arg(files.target), JobLog::Note::Plain);
    return offTheWindowsThread(
        [files, replace = entry.plan.replace](const LogNote &log) {
            QString reason;
            const bool joined =
                joinFiles({files.stub, files.compressed}, files.target, replace, &reason);
            if (!joined)
                log(reason, JobLog::Note::Plain);
            return joined;
        },
        [](EntryState &entry, bool joined) {
            if (!joined)
                return StepResult::Interrupted; // as after a copy command that fails
            entry.broken = false;
            return StepResult::Next;
        });
}

// The copy's exit code decides, the break before it or not: "中断" where it failed.
StepResult copyEnded(EntryState &entry, quint32 exitCode) {
    if (exitCode != 0 && entry.broken)
        entry.log(brokenOffNote(), JobLog::Note::Reason);
    entry.log(entry.copy->endDescription(), JobLog::Note::Plain);
    if (exitCode != 0)
        return StepResult::Interrupted;
    entry.broken = false;
    return StepResult::Next;
}

} // namespace

EntryStep selfExtractorStep() {
    return {.setup = startSelfExtractor, .done = copyEnded};
}
