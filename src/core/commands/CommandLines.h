#pragma once

#include "BatchOptions.h"
#include "CodecTools.h"
#include "Command.h"
#include "OutputFolder.h"

#include <optional>

// The command of each mode for one input, up to and including the input, in the word order the
// tools have always been given; replace gives the tool -y. Each reads its own tab's options.
// piped: the audio passes through a pipe between the tool and flac, so the tool can neither
// delete nor date the source, and the stream's own words, not the raw-input option, give its
// format.
Command losslessCommand(const QString &tool, const BatchOptions &options, bool replace, bool piped,
                        const QString &inputPath);
Command hybridCommand(const QString &tool, const BatchOptions &options, bool replace, bool piped,
                      const QString &inputPath);
Command unpackCommand(const QString &tool, const BatchOptions &options, bool replace, bool piped,
                      const QString &inputPath);

// The words after the input that say where the tool writes: -o with chosenFile when one was
// chosen; else -o with the folder the output-folder text names, or the text's own words as
// typed; none for an empty text.
QStringList outputWords(const OutputFolderText &outputFolder, const QString &chosenFile);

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
