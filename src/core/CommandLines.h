#pragma once

#include "Command.h"
#include "ModeOptions.h"

#include <optional>

// ExecCmd for one entry, or nothing when the entry's extension does not fit the mode.
std::optional<Command> ExecLossless(const ToolPaths &tools, const LosslessOptions &options,
                                    const QString &inputPath);
std::optional<Command> ExecHybrid(const ToolPaths &tools, const HybridOptions &options,
                                  const QString &inputPath);
std::optional<Command> ExecUnpack(const ToolPaths &tools, const UnpackOptions &options,
                                  const QString &inputPath);

// ExecCmd for the mode of settings.activeTab.
std::optional<Command> ExecForTab(const RunSettings &settings, const QString &inputPath);

// The folder the tool of settings.activeTab writes into when the output-folder text names one
// (see outputFolderOf); nothing when its output lands beside the source or where the user's own
// options say.
std::optional<QString> OutputFolderForTab(const RunSettings &settings);

// The files of a self-extractor: the stub, X.wv, and X.exe made of the two.
struct SelfExtractorFiles {
    QString stub;
    QString compressed;
    QString target;
};

// X.wv and X.exe in outputFolder, or beside the input when outputFolder is empty.
SelfExtractorFiles SelfExtractorFilesFor(const ToolPaths &tools, const QString &inputPath,
                                         const QString &outputFolder);

// The command that makes X.exe from the stub and X.wv; none where this program joins them itself.
std::optional<Command> SelfExtractorCmd(const ToolPaths &tools, const QString &inputPath,
                                        const QString &outputFolder);
