#pragma once

#include "BatchOptions.h"
#include "CodecTools.h"
#include "Command.h"
#include "CommandLines.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

struct Mode;

// What the file system and the running entries say, as planning an entry asks it.
struct FileFacts {
    // Whether a name is taken in its folder, by a file, a folder or a link that leads nowhere.
    std::function<bool(const QString &file)> exists;
    // Whether an entry running now writes file.
    std::function<bool(const QString &file)> writtenByRunning;
    // The extension a WavPack file stores for the file it restores (see RestoredExtension.h).
    std::function<QString(const QString &wavPackFile)> storedExtension;
};

// What becomes of one entry, decided once before anything is done for it.
struct EntryPlan {
    enum class Action {
        Run,  // make outputFolder, then run tool
        Wait, // a running entry writes one of its files: try again when that one has ended
        Skip, // do not run it: "中止" with reason
    };
    Action action = Action::Run;
    QString reason{}; // Skip: for its log and tooltip

    Command tool{};         // the tool's whole command
    QString outputFolder{}; // the folder the tool writes into, made first; empty for none
    QString toolOutput{};   // the file the tool writes, which a self-extractor is made from
    bool replace = true;    // the entry may replace files that are there (the tool gets -y)
    // Where the tool ends well and the mode then asks for one: the command that makes the
    // self-extractor, or none where Sorvane joins its files itself.
    SelfExtractorFiles selfExtractor{};
    std::optional<Command> selfExtractorCommand{};
    // Every file the entry writes, none when the user's own words decide or nothing is written;
    // while it runs no other entry writes them.
    QStringList files{};
};

// Plans the entry for inputPath in mode, with the batch's options and the tools.
EntryPlan planEntry(const Mode &mode, const QString &inputPath, const BatchOptions &options,
                    const ToolPaths &tools, const FileFacts &facts);
