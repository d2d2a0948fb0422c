#pragma once

#include "AudioProof.h"
#include "BatchOptions.h"
#include "CarriedTags.h"
#include "CodecTools.h"
#include "Command.h"
#include "CommandLines.h"
#include "Companions.h"
#include "OutputFiles.h"
#include "FlacStreamInfo.h"
#include "WavPackAudio.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

struct AlbumSplitPlan;
struct JobEntry;
struct Mode;

// What the file system and the running entries say, as planning an entry asks it.
struct FileFacts {
    // Whether a name is taken in its folder, by a file, a folder or a link that leads nowhere.
    std::function<bool(const QString &file)> exists;
    // Whether an entry running now writes file.
    std::function<bool(const QString &file)> writtenByRunning;
    // The extension a WavPack file stores for the file it restores (see RestoredExtension.h).
    std::function<QString(const QString &wavPackFile)> storedExtension;
    // What a FLAC's stream information says (see FlacStreamInfo.h).
    std::function<std::optional<FlacStreamInfo>(const QString &flacFile)> flacStreamInfo{};
    // What a WavPack file says of its audio (see WavPackAudio.h).
    std::function<std::optional<WavPackAudio>(const QString &wavPackFile)> wavPackAudio{};
    // What a file's tags give another format to carry (see TagReading.h); none are read without.
    std::function<CarriedTags(const QString &file)> carriedTags{};
    // The entry of this batch that wrote file, by its path; empty for none.
    std::function<QString(const QString &file)> writerInBatch{};
};

// What the files on disk say, as a batch plans its entries; writtenByRunning and writerInBatch
// tell what the entries of the batch write (see FileFacts).
FileFacts factsOnDisk(std::function<bool(const QString &file)> writtenByRunning,
                      std::function<QString(const QString &file)> writerInBatch);

// An entry whose audio passes through a pipe between flac and a WavPack tool: a FLAC that flac
// decodes for wavpack, or a WavPack file that wvunpack restores for flac to encode.
struct PipedAudio {
    Command feeder{}; // writes the audio into the tool's standard input
};

// The tags, pictures and cue sheet an entry's output carries from its source, written by Sorvane
// once the tool has ended well.
struct TagTransfer {
    CarriedTags tags{};
    // Unpacking into the original format: the file beside the restored one that takes the
    // embedded cue sheet (the tags stay in the WavPack file); empty otherwise.
    QString cueSheetFile{};
};

// What the tools do after writing their output, done by Sorvane where the audio passes through a
// pipe (the tools cannot do it from one) or where it writes tags after the tool (the source may
// go only after they were read back): the tool is then not asked to do it.
struct SourceClosing {
    bool deleteSource = false;
    bool copyTimeStamp = false;
};

// What becomes of one entry, decided once before anything is done for it.
struct EntryPlan {
    enum class Action {
        Run,  // make outputFolder, then run ExecCmd
        Wait, // a running entry writes one of its files: try again when that one has ended
        Skip, // do not run it: "中止" with reason
    };
    Action action = Action::Run;
    QString reason{}; // Skip: for its log and tooltip

    QString source{}; // the entry's file

    Command ExecCmd{};      // the whole command of the tool that writes the output
    QString outputFolder{}; // the folder the tool writes into, made first; empty for none
    QString toolOutput{};   // the entry's output, which a self-extractor is made from
    // Where Sorvane finishes the output before it takes its name (its tags written and read
    // back), the tool writes each of its files under a temporary name beside it (see
    // finishingNamesOf), in the order of files; empty where the tool writes the files themselves.
    QStringList temporaryFiles{};
    bool replace = true;    // the entry may replace files that are there (the tool gets -y)
    // Where the tool ends well and the mode then asks for one (the self-extractor step reads the
    // tab active then): the command that makes the self-extractor, or none where Sorvane joins
    // its files itself.
    SelfExtractorFiles selfExtractor{};
    std::optional<Command> selfExtractorCommand{};
    std::optional<PipedAudio> piped{};
    // How the output's audio is proven the same as its source's, where it can be: audio through a
    // pipe, and a track of an album image.
    std::optional<AudioSignature> proof{};
    std::optional<TagTransfer> tags{};
    std::optional<SourceClosing> closing{};
    std::optional<CompanionCopy> companions{};
    // Every file the entry writes, none when the user's own words decide or nothing is written;
    // while it runs no other entry writes them.
    QStringList files{};
    // An album image made into its tracks (see AlbumSplitPlan.h), the tool above making the
    // WavPack file they are cut from where the image is none; none for an entry of one output.
    std::shared_ptr<const AlbumSplitPlan> album{};
    // Why an entry the mode was to split makes one output, for its log; empty otherwise.
    QString notSplitBecause{};

    // The file the tool writes its output into: the temporary one, or the output itself.
    QString toolWrites() const { return temporaryFiles.value(0, toolOutput); }
};

// The temporary names beside files, but the self-extractor, under which the tool writes them where
// Sorvane finishes them first (see EntryPlan::temporaryFiles): the same each time, so that what a
// killed run left is found and removed by the next.
QStringList finishingNamesOf(const QStringList &files, const QString &selfExtractor);

// Plans the entry for inputPath in mode, with the batch's options and the tools; addedFrom is the
// folder it was added from (see JobEntry), empty for its own.
EntryPlan planEntry(const Mode &mode, const QString &inputPath, const BatchOptions &options,
                    const ToolPaths &tools, const FileFacts &facts, const QString &addedFrom = {});

// The folder entry's outputs go to in mode, with the batch's options: the output folder, below it
// the entry's folders from the parent of the one it was added from where the tree is kept, or
// beside the source (empty) where no output folder is set.
QString outputFolderFor(const Mode &mode, const JobEntry &entry, const BatchOptions &options);
QString outputFolderFor(const Mode &mode, const QString &inputPath, const QString &addedFrom,
                        const BatchOptions &options);

// The files an entry is to write, under the existing-files choice: the plan of an entry that
// does not run now (it waits, or is skipped), else none, with output saying how it runs.
std::optional<EntryPlan> planOutputs(const QStringList &files, const BatchOptions &options,
                                     const FileFacts &facts, OutputPlan &output);

// Where the covers and logs beside the source come along: into another folder than the source's.
std::optional<CompanionCopy> companionsOf(const EntryPlan &plan, const BatchOptions &options,
                                          const std::optional<CarriedTags> &tags);
// Why mode skips a file it does not take.
QString notTakenReason(const Mode &mode);
