#pragma once

#include "BatchOptions.h"
#include "CodecTools.h"
#include "Command.h"
#include "CommandLines.h"
#include "OutputFolder.h"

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
    // The command for one input up to the input (see CommandLines.h); none for wvgain, whose
    // call takes the files of an album (see GainCommand.h).
    Command (*command)(const QString &tool, const BatchOptions &options, bool replace, bool piped,
                       const QString &inputPath) = nullptr;
    // The extensions it takes, lower case with the dot; anything else is skipped.
    QStringList extensions;
    // The extension of the file the tool writes, unless the input stores its own.
    QString outputExtension;
    // The option that asks for a self-extractor after a successful run; nullptr when none follows.
    bool (*selfExtractorOption)(const BatchOptions &options) = nullptr;
    // The output-folder text the tool receives, empty when it writes beside the source.
    QString (*outputFolderOption)(const BatchOptions &options);
    OpenFilter openFilter;
    // The option that asks for a correction file beside the output; nullptr when none is made.
    bool (*correctionFileOption)(const BatchOptions &options) = nullptr;
    // Whether the output takes the extension stored in the input (see RestoredExtension.h).
    bool restoresStoredExtension = false;
    // The option that makes the tool only check its input, writing nothing; nullptr when none.
    bool (*checkOnlyOption)(const BatchOptions &options) = nullptr;
    // The options that delete the source after a successful run and give the output the
    // source's time stamp, which the tools do themselves unless the audio passes through a pipe.
    bool (*deleteSourceOption)(const BatchOptions &options);
    bool (*copyTimeStampOption)(const BatchOptions &options);
    // The options that make the mode write FLAC, through flac; nullptr when it never does.
    bool (*flacOutputOption)(const BatchOptions &options) = nullptr;
    // The mode runs wvgain, which writes into its files' own tags: nothing is written beside
    // them, and the files of an album share one call (see GainAlbums.h).
    bool writesReplayGain = false;
    // The option that writes ReplayGain into the new files once their album is compressed;
    // nullptr where the mode has none.
    bool (*replayGainOption)(const BatchOptions &options) = nullptr;
    // The option that splits an album image into its tracks by its cue sheet; nullptr where the
    // mode has none.
    bool (*splitTracksOption)(const BatchOptions &options) = nullptr;

    // Whether the mode takes the file at path, by its extension in any ASCII case.
    bool takes(const QString &path) const;
    // The output-folder text the tool receives, read.
    OutputFolderText outputFolder(const BatchOptions &options) const;
    bool wantsSelfExtractor(const BatchOptions &options) const;
    bool wantsCorrectionFile(const BatchOptions &options) const;
    bool writesNothing(const BatchOptions &options) const;
    bool writesFlac(const BatchOptions &options) const;
    bool wantsReplayGain(const BatchOptions &options) const;
    bool splitsTracks(const BatchOptions &options) const;
    // Whether the input is a FLAC, which flac decodes for the tool.
    bool readsFlac(const QString &inputPath) const;
    // The file the tool writes for inputPath under its own name: in outputFolder, or beside the
    // input when that is empty; storedExtension, without the dot, is the one the input stores
    // where the mode restores it, empty when it stores none.
    QString outputPath(const QString &inputPath, const QString &outputFolder,
                       const QString &storedExtension = {}) const;
};

// Every mode, in the order of its tab.
std::span<const Mode> modes();
// The mode of a tab index; nullptr when no mode has it.
const Mode *modeOfTab(int tab);
