#pragma once

#include "Command.h"
#include "ModeOptions.h"

#include <optional>

// The command of each mode for one input, in the word order the tools have always been given;
// outputFolderText is passed after the input (see the mode table for which text that is).
// Each reads its own tab's options.
Command losslessCommand(const QString &tool, const ModeOptions &options, const QString &inputPath,
                        const QString &outputFolderText);
Command hybridCommand(const QString &tool, const ModeOptions &options, const QString &inputPath,
                      const QString &outputFolderText);
Command unpackCommand(const QString &tool, const ModeOptions &options, const QString &inputPath,
                      const QString &outputFolderText);

// The files of a self-extractor: the stub, X.wv, and X.exe made of the two beside X.wv.
struct SelfExtractorFiles {
    QString stub;
    QString compressed;
    QString target;
};

SelfExtractorFiles SelfExtractorFilesFor(const ToolPaths &tools, const QString &compressedPath);

// The command that makes X.exe from the stub and X.wv; none where this program joins them itself.
std::optional<Command> SelfExtractorCmd(const ToolPaths &tools, const QString &compressedPath);
