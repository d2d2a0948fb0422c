#pragma once

#include "Command.h"
#include "ModeOptions.h"

// The command of each mode for one input, in the word order the tools have always been given;
// outputFolderText is passed after the input (see the mode table for which text that is).
// Each reads its own tab's options.
Command losslessCommand(const QString &tool, const ModeOptions &options, const QString &inputPath,
                        const QString &outputFolderText);
Command hybridCommand(const QString &tool, const ModeOptions &options, const QString &inputPath,
                      const QString &outputFolderText);
Command unpackCommand(const QString &tool, const ModeOptions &options, const QString &inputPath,
                      const QString &outputFolderText);

// The command that makes X.exe beside the compressed file X.wv from the stub and that file.
Command SelfExtractorCmd(const ToolPaths &tools, const QString &compressedPath);
