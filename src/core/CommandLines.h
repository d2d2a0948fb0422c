#pragma once

#include "Command.h"
#include "ModeOptions.h"

// The command of each mode for one input, in the word order the tools have always been given;
// outputFolderText is passed after the input (see the mode table for which text that is).
Command losslessCommand(const QString &tool, const LosslessOptions &options,
                        const QString &inputPath, const QString &outputFolderText);
Command hybridCommand(const QString &tool, const HybridOptions &options, const QString &inputPath,
                      const QString &outputFolderText);
Command unpackCommand(const QString &tool, const UnpackOptions &options, const QString &inputPath,
                      const QString &outputFolderText);

// The command that makes X.exe beside the compressed file X.wv from the stub and that file.
Command SelfExtractorCmd(const ToolPaths &tools, const QString &compressedPath);
