#pragma once

#include "Command.h"
#include "ModeOptions.h"

#include <optional>

// What was chosen for an entry's output before it starts: a file name in place of the one the
// tool would give, and whether the tool may replace a file that is there (-y).
struct OutputChoice {
    QString file; // empty: the tool's own name, in the output folder
    bool replace = true;
};

// The command of each mode for one input, in the word order the tools have always been given;
// outputFolderText is passed after the input (see the mode table for which text that is), or
// -o with the chosen file instead. Each reads its own tab's options.
Command losslessCommand(const QString &tool, const ModeOptions &options, const QString &inputPath,
                        const QString &outputFolderText, const OutputChoice &choice);
Command hybridCommand(const QString &tool, const ModeOptions &options, const QString &inputPath,
                      const QString &outputFolderText, const OutputChoice &choice);
Command unpackCommand(const QString &tool, const ModeOptions &options, const QString &inputPath,
                      const QString &outputFolderText, const OutputChoice &choice);

// The files of a self-extractor: the stub, X.wv, and X.exe made of the two beside X.wv.
struct SelfExtractorFiles {
    QString stub;
    QString compressed;
    QString target;
};

SelfExtractorFiles SelfExtractorFilesFor(const ToolPaths &tools, const QString &compressedPath);

// The command that makes X.exe from the stub and X.wv; none where this program joins them itself.
// Unless replace, an X.exe that is there stays as it is and the command fails.
std::optional<Command> SelfExtractorCmd(const ToolPaths &tools, const QString &compressedPath,
                                        bool replace);
