#include "EntryPlan.h"

#include "Modes.h"
#include "OutputFiles.h"

#include <QCoreApplication>

namespace {

EntryPlan skip(const QString &reason) {
    return {.action = EntryPlan::Action::Skip, .reason = reason};
}

} // namespace

EntryPlan planEntry(const Mode &mode, const QString &inputPath, const BatchOptions &options,
                    const ToolPaths &tools, const FileFacts &facts) {
    if (!mode.takes(inputPath))
        return skip(QCoreApplication::translate("EntryPlan", "このモードで扱うのは %1 です")
                        .arg(mode.extensions.join(QStringLiteral(", "))));

    const QString &tool = tools.*mode.tool;
    const OutputFolderText folderText = mode.outputFolder(options);
    EntryPlan plan{.outputFolder = folderText.folder.value_or(QString())};
    const QString storedExtension =
        mode.restoresStoredExtension ? facts.storedExtension(inputPath) : QString();
    plan.toolOutput = mode.outputPath(inputPath, plan.outputFolder, storedExtension);

    // Where the user's own words decide the output, or a check writes nothing, Sorvane decides
    // nothing and passes -y as always.
    Command upToInput = mode.command(tool, options, plan.replace, inputPath);
    QString chosenFile;
    if (!mode.writesNothing(options) && !outputLeftToUser(upToInput, folderText)) {
        const QStringList files = entryFiles(plan.toolOutput, mode.wantsCorrectionFile(options),
                                             mode.wantsSelfExtractor(options));
        const OutputPlan output =
            planOutput(options.existing, files, facts.exists, facts.writtenByRunning);
        switch (output.action) {
        case OutputPlan::Wait:
            return {.action = EntryPlan::Action::Wait, .reason = output.file};
        case OutputPlan::SkipExists:
            return skip(QCoreApplication::translate("EntryPlan", "出力先にファイルがあります: %1")
                            .arg(output.file));
        case OutputPlan::SkipRunning:
            return skip(
                QCoreApplication::translate("EntryPlan", "同じ出力先に書く項目が実行中です: %1")
                    .arg(output.file));
        case OutputPlan::Run:
            break;
        }
        // Without -y the tool leaves a file that appears after this look alone.
        if (!output.replace) {
            plan.replace = false;
            upToInput = mode.command(tool, options, plan.replace, inputPath);
        }
        chosenFile = output.file;
        plan.files = output.files;
        plan.toolOutput = output.files.first();
    }
    plan.tool = std::move(upToInput);
    plan.tool.arguments << outputWords(folderText, chosenFile);
    plan.selfExtractor = SelfExtractorFilesFor(tools, plan.toolOutput);
    plan.selfExtractorCommand = SelfExtractorCmd(tools, plan.toolOutput, plan.replace);
    return plan;
}
