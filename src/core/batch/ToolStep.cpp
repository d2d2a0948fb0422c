#include "EntryRecipe.h"

#include "ChildProcess.h"
#include "FinishedOutputs.h"
#include "OutputFolder.h"
#include "PipedAudioEnd.h"

#include <QCoreApplication>

namespace {

QString tr(const char *text) {
    return QCoreApplication::translate("ToolStep", text);
}

StepStart startTool(EntryState &entry) {
    const EntryPlan &plan = entry.plan;
    // What the run wrote matters where a pipe's failure or a later step's may have to undo it.
    if (plan.piped || plan.tags || plan.files.contains(plan.selfExtractor.target))
        entry.outputsBefore = FileStamps(entry.toolOutputs());
    // wavpack would take a folder there for the one to write into.
    if (const QString taken = removeTemporaryFiles(plan.temporaryFiles, entry.log);
        !taken.isEmpty()) {
        entry.log(tr("一時ファイルの名前がふさがっています: %1").arg(taken), JobLog::Note::Reason);
        return StepResult::Failed;
    }
    entry.tool->setCommand(plan.ExecCmd,
                           plan.piped ? std::optional(plan.piped->feeder) : std::nullopt);
    return StepChild{entry.tool};
}

StepResult toolEnded(EntryState &entry, quint32 exitCode) {
    const ChildProcess &tool = *entry.tool;
    // What the tool's own exit line cannot say, logged before it: that the user broke the entry
    // off, or what Sorvane sees of the folder the tool was to write into (tools often name the
    // file they could not create, not why), where Sorvane knows what the entry writes.
    if (exitCode != 0 && entry.broken) {
        entry.log(brokenOffNote(), JobLog::Note::Reason);
    } else if (exitCode != 0 && !entry.plan.files.isEmpty()) {
        const QString trouble = outputFolderTrouble(entry.plan.files.first());
        if (!trouble.isEmpty())
            entry.log(trouble, JobLog::Note::Detail);
    }
    entry.log(tool.endDescription(), JobLog::Note::Plain);
    entry.toolEndedWell = exitCode == 0;
    if (exitCode == 0)
        return StepResult::Next;
    if (entry.plan.piped) {
        // The tool that failed first says why: where the writing tool failed, a feeder that
        // failed after it only lost its pipe, and a feeder that failed before it is the cause.
        // After a break, neither says more than the break.
        QString reason;
        bool feedersFailure = false;
        if (!entry.broken && !tool.feederSucceeded()) {
            feedersFailure = tool.toolSucceeded() || !tool.feederFollowedTool();
            reason = feedersFailure ? tool.feederMessage() : tool.toolMessage();
        }
        failPipedAudio(entry.signature(), entry.plan.toolWrites(), entry.outputsBefore, reason,
                       feedersFailure && tool.toolSucceeded(), entry.log);
    }
    return entry.broken ? StepResult::Interrupted : StepResult::Failed;
}

} // namespace

EntryStep toolStep() {
    return {.setup = startTool, .done = toolEnded};
}
