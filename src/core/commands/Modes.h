#pragma once

#include "Command.h"
#include "CommandLines.h"
#include "ModeOptions.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <span>

// The open dialog's filters a mode can preselect: WavPack files, or the audio files that the
// modes preselecting it take.
enum class OpenFilter { WavPackFiles, AudioFiles };

// What a mode is: the tab that selects it, the tool it runs and how its command is built, the
// files it takes and writes, and whether a self-extractor follows. Every place that treats modes
// differently asks this table.
struct Mode {
    ModeTab tab;
    QString ToolPaths::*tool;
    // The command for one input: the tool, the mode's words for its options, the input, the
    // output-folder text and what was chosen for the output.
    Command (*command)(const QString &tool, const ModeOptions &options, const QString &inputPath,
                       const QString &outputFolderText, const OutputChoice &choice);
    // The extensions it takes, lower case with the dot; anything else is skipped.
    QStringList extensions;
    // The extension of the file the tool writes, unless restoredExtension reads it from the input.
    QString outputExtension;
    // The option that asks for a self-extractor after a successful run; nullptr when none follows.
    bool (*selfExtractorOption)(const ModeOptions &options) = nullptr;
    // The output-folder text the tool receives, empty when it writes beside the source.
    QString (*outputFolderText)(const ModeOptions &options);
    OpenFilter openFilter;
    // The option that asks for a correction file beside the output; nullptr when none is made.
    bool (*correctionFileOption)(const ModeOptions &options) = nullptr;
    // The extension, without the dot, that the input's own data give the output, empty when they
    // cannot be read; nullptr when it is always outputExtension.
    QString (*restoredExtension)(const QString &inputPath) = nullptr;
    // The option that makes the tool only check its input, writing nothing; nullptr when none.
    bool (*checkOnlyOption)(const ModeOptions &options) = nullptr;

    // Whether the mode takes the file at path, by its extension in any ASCII case.
    bool takes(const QString &path) const;
    // ExecCmd for one entry, or nothing when the mode does not take it.
    std::optional<Command> ExecCmd(const RunSettings &settings, const QString &inputPath,
                                   const OutputChoice &choice = {}) const;
    // The folder the tool writes into when the output-folder text names one (see
    // outputFolderOf); nothing when its output lands beside the source or where the user's own
    // options say.
    std::optional<QString> outputFolder(const ModeOptions &options) const;
    bool wantsSelfExtractor(const ModeOptions &options) const;
    bool wantsCorrectionFile(const ModeOptions &options) const;
    bool writesNothing(const ModeOptions &options) const;
    // The file the tool writes for inputPath under its own name: in outputFolder, or beside the
    // input when that is empty. Reads the input when the mode's output extension comes from it.
    QString outputPath(const QString &inputPath, const QString &outputFolder) const;
};

// Every mode, in the order of its tab.
std::span<const Mode> modes();
// The mode of a tab index; nullptr when no mode has it.
const Mode *modeOfTab(int tab);
