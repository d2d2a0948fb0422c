#include "EntryPlan.h"

#include "AlbumSplitPlan.h"
#include "CueSheetText.h"
#include "FlacPipes.h"
#include "JobList.h"
#include "Modes.h"
#include "OutputFiles.h"
#include "Paths.h"
#include "Platform.h"
#include "RestoredExtension.h"
#include "TagReading.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

// FLAC holds integer samples in up to 8 channels.
constexpr int FlacMaxChannels = 8;

EntryPlan skip(const QString &reason) {
    return {.action = EntryPlan::Action::Skip, .reason = reason};
}

QString tr(const char *text) {
    return QCoreApplication::translate("EntryPlan", text);
}

// Why FLAC cannot hold the audio; empty where it can, or where the file does not say, and the
// tools will.
QString whyFlacCannotHold(const std::optional<WavPackAudio> &audio) {
    if (!audio)
        return {};
    if (audio->dsd)
        return tr("DSD の音声は FLAC に書けません");
    if (audio->floatingPoint)
        return tr("浮動小数点の音声は FLAC に書けません");
    if (audio->channels > FlacMaxChannels)
        return tr("%1 チャンネルの音声は FLAC に書けません (%2 チャンネルまで)")
            .arg(audio->channels)
            .arg(FlacMaxChannels);
    return {};
}

// What the entry's output carries of its source's tags: wavpack's output everything, a FLAC
// unpacked from WavPack the APEv2 tag, and a file restored in its own format (whose header keeps
// its own tags) the embedded cue sheet; none where the source has nothing, or holds raw samples.
std::optional<CarriedTags> tagsToCarry(const Mode &mode, const QString &inputPath,
                                       const BatchOptions &options, bool flacOut,
                                       const FileFacts &facts) {
    const bool compresses = mode.tool == &ToolPaths::compressor &&
                            !(mode.tab == LosslessTab && options.lossless.rawMode);
    const bool unpacks = mode.restoresStoredExtension && !mode.writesNothing(options);
    if (!facts.carriedTags || !(compresses || unpacks))
        return std::nullopt;
    CarriedTags tags = facts.carriedTags(inputPath);
    if (unpacks && !flacOut)
        tags = {.cueSheet = tags.cueSheet};
    if (tags.isEmpty())
        return std::nullopt;
    return tags;
}

// The folder the outputs go to: the output folder as its text names it, and the tree below it
// where it is kept; empty beside the source.
QString outputFolderOf(const OutputFolderText &folderText, const BatchOptions &options,
                       const QString &inputPath, const QString &addedFrom) {
    if (!folderText.folder)
        return {};
    if (!options.keepFolders)
        return *folderText.folder;
    const QString sourceFolder = splitPath(inputPath).folder;
    return *folderText.folder +
           keptFolderBelow(sourceFolder, addedFrom.isEmpty() ? sourceFolder : addedFrom);
}

} // namespace

std::optional<CompanionCopy> companionsOf(const EntryPlan &plan, const BatchOptions &options,
                                          const std::optional<CarriedTags> &tags) {
    const QString from = splitPath(plan.source).folder;
    if (!options.companions || plan.outputFolder.isEmpty() ||
        folderKey(plan.outputFolder) == folderKey(from))
        return std::nullopt;
    return CompanionCopy{
        .from = from,
        .to = plan.outputFolder,
        .withSubfolders = options.keepFolders,
        .existing = options.existing,
        .embeddedCueSheet =
            tags && !tags->cueSheet.isEmpty() ? cueSheetPathFor(plan.source) : QString(),
    };
}

QStringList finishingNamesOf(const QStringList &files, const QString &selfExtractor) {
    QStringList names;
    for (const QString &file : files) {
        if (file == selfExtractor)
            continue;
        // The extension stays last: wavpack names the correction file after its output's.
        const QFileInfo output(file);
        names << output.path() + QLatin1Char('/') + output.completeBaseName() +
                     QStringLiteral(".tagging.") + output.suffix();
    }
    return names;
}

std::optional<EntryPlan> planOutputs(const QStringList &files, const BatchOptions &options,
                                     const FileFacts &facts, OutputPlan &output) {
    // "上書きする" replaces what was there before the batch, never what it wrote itself.
    if (options.existing != ExistingFiles::KeepBoth && facts.writerInBatch) {
        for (const QString &file : files) {
            if (const QString writer = facts.writerInBatch(file); !writer.isEmpty())
                return skip(tr("このバッチの項目 %1 が書いたファイルです: %2 "
                               "(「フォルダ構成を保つ」で別々に残せます)")
                                .arg(writer, file));
        }
    }
    output = planOutput(options.existing, files, facts.exists, facts.writtenByRunning);
    switch (output.action) {
    case OutputPlan::Wait:
        return EntryPlan{.action = EntryPlan::Action::Wait, .reason = output.file};
    case OutputPlan::SkipExists:
        return skip(tr("出力先にファイルがあります: %1").arg(output.file));
    case OutputPlan::SkipRunning:
        return skip(tr("同じ出力先に書く項目が実行中です: %1").arg(output.file));
    case OutputPlan::Run:
        break;
    }
    return std::nullopt;
}

FileFacts factsOnDisk(std::function<bool(const QString &file)> writtenByRunning,
                      std::function<QString(const QString &file)> writerInBatch) {
    return {
        // A name taken in the folder, by a file, a folder or a link that leads nowhere.
        .exists =
            [](const QString &path) {
                const QFileInfo file(path);
                return file.exists() || file.isSymLink();
            },
        .writtenByRunning = std::move(writtenByRunning),
        .storedExtension = restoredExtensionOf,
        .flacStreamInfo = flacStreamInfoOf,
        .wavPackAudio = wavPackAudioOf,
        .carriedTags = readCarriedTags,
        .writerInBatch = std::move(writerInBatch),
    };
}

QString outputFolderFor(const Mode &mode, const JobEntry &entry, const BatchOptions &options) {
    return outputFolderFor(mode, entry.path(), entry.addedFrom, options);
}

QString outputFolderFor(const Mode &mode, const QString &inputPath, const QString &addedFrom,
                        const BatchOptions &options) {
    return outputFolderOf(mode.outputFolder(options), options, inputPath, addedFrom);
}

QString notTakenReason(const Mode &mode) {
    return tr("このモードで扱うのは %1 です").arg(mode.extensions.join(QStringLiteral(", ")));
}

namespace {

EntryPlan planOneOutput(const Mode &mode, const QString &inputPath, const BatchOptions &options,
                        const ToolPaths &tools, const FileFacts &facts, const QString &addedFrom) {
    if (!mode.takes(inputPath))
        return skip(notTakenReason(mode));

    // FLAC in or out: the audio passes through a pipe between flac and the mode's tool.
    const bool flacIn = mode.readsFlac(inputPath);
    const bool flacOut = mode.writesFlac(options);
    const bool piped = flacIn || flacOut;
    if (flacOut) {
        const QString why = whyFlacCannotHold(facts.wavPackAudio(inputPath));
        if (!why.isEmpty())
            return skip(why);
    }
    const FlacDecoding decoding =
        flacIn ? flacDecoding(tools.flac, inputPath, facts.flacStreamInfo(inputPath))
               : FlacDecoding{};

    const QString &tool = tools.*mode.tool;
    const OutputFolderText folderText = mode.outputFolder(options);
    EntryPlan plan{.source = inputPath,
                   .outputFolder = outputFolderOf(folderText, options, inputPath, addedFrom)};
    // Below a kept tree, the tool is told the file, whose folder is not the output folder's.
    const bool treeKept = options.keepFolders && folderText.folder;
    const QString storedExtension = flacOut ? QStringLiteral("flac")
                                    : mode.restoresStoredExtension
                                        ? facts.storedExtension(inputPath)
                                        : QString();
    plan.toolOutput = mode.outputPath(inputPath, plan.outputFolder, storedExtension);

    // Sorvane dates the output and deletes the source itself where the audio passes through a
    // pipe, or where it writes tags after the tool.
    bool closedBySorvane = piped;
    // The mode's tool, up to its input: the pipe where flac decodes a FLAC for it.
    const auto commandUpToInput = [&](bool replace) {
        Command command = mode.command(tool, options, replace, closedBySorvane,
                                       flacIn ? standardStream() : inputPath);
        const QStringList streamWords = flacOut ? wavStreamWords() : decoding.streamWords;
        for (const QString &word : streamWords)
            command.arguments.insert(command.arguments.size() - 1, word);
        return command;
    };
    // Where the user's own words decide the output, or a check writes nothing, Sorvane decides
    // nothing and passes -y as always.
    Command upToInput = commandUpToInput(plan.replace);
    QString chosenFile;
    const bool leftToUser = outputLeftToUser(upToInput, folderText);
    if (piped && leftToUser)
        return skip(tr("FLAC との変換では、出力先をオプションの語で指定できません"));
    // Only an output whose name Sorvane knows can be tagged.
    const std::optional<CarriedTags> tags =
        leftToUser ? std::nullopt : tagsToCarry(mode, inputPath, options, flacOut, facts);
    if (tags && !piped) {
        closedBySorvane = true;
        upToInput = commandUpToInput(plan.replace);
    }
    const bool writesCueSheet = tags && mode.restoresStoredExtension && !flacOut;
    // A tagged output takes its name only once its tags were read back, so that nothing ever
    // sees it half done: the tool may replace its temporary files, the final rename decides.
    const bool finishedBySorvane = tags && !tags->nothingToWrite() && !writesCueSheet;
    if (!mode.writesNothing(options) && !leftToUser) {
        QStringList files = entryFiles(plan.toolOutput, mode.wantsCorrectionFile(options),
                                       mode.wantsSelfExtractor(options));
        if (writesCueSheet)
            files << cueSheetPathFor(plan.toolOutput);
        OutputPlan output;
        if (std::optional<EntryPlan> notRun = planOutputs(files, options, facts, output))
            return *notRun;
        // Without -y the tool leaves a file that appears after this look alone.
        if (!output.replace) {
            plan.replace = false;
            if (!finishedBySorvane)
                upToInput = commandUpToInput(plan.replace);
        }
        plan.files = output.files;
        plan.toolOutput = output.files.first();
        chosenFile = treeKept ? plan.toolOutput : output.file;
        if (finishedBySorvane) {
            plan.temporaryFiles = finishingNamesOf(
                plan.files, SelfExtractorFilesFor(tools, plan.toolOutput).target);
            chosenFile = plan.toolWrites();
        }
    }

    if (flacOut) {
        // wvunpack writes into the pipe and flac the file, so flac is the one that may replace.
        plan.ExecCmd = Platform::removingOutputOnBreak(
            flacEncoder(tools.flac, plan.toolWrites(), plan.replace || finishedBySorvane),
            plan.toolWrites());
        plan.piped = PipedAudio{.feeder = commandUpToInput(true)};
        // What wvunpack wrote, which it prints.
        plan.proof = AudioSignature{
            .output = AudioSignature::Output::Flac, .expected = {}, .expectedFromUnpacker = true};
        plan.piped->feeder.arguments << toStandardOutputWords();
    } else {
        plan.ExecCmd = std::move(upToInput);
        // Reading a pipe, wavpack cannot name its output after its input.
        plan.ExecCmd.arguments << outputWords(folderText, piped ? plan.toolWrites() : chosenFile);
        if (flacIn) {
            plan.piped = PipedAudio{.feeder = decoding.decoder};
            plan.proof = AudioSignature{.output = AudioSignature::Output::WavPack,
                                        .expected = decoding.signature};
        }
    }
    if (tags)
        plan.tags = TagTransfer{
            .tags = *tags,
            .cueSheetFile = writesCueSheet ? plan.files.last() : QString(),
        };
    if (closedBySorvane)
        plan.closing = SourceClosing{
            .deleteSource = mode.deleteSourceOption(options),
            .copyTimeStamp = mode.copyTimeStampOption(options),
        };
    plan.companions = companionsOf(plan, options, tags);
    plan.selfExtractor = SelfExtractorFilesFor(tools, plan.toolOutput);
    plan.selfExtractorCommand = SelfExtractorCmd(tools, plan.toolOutput, plan.replace);
    return plan;
}

} // namespace

EntryPlan planEntry(const Mode &mode, const QString &inputPath, const BatchOptions &options,
                    const ToolPaths &tools, const FileFacts &facts, const QString &addedFrom) {
    QString notSplitBecause;
    if (std::optional<EntryPlan> album = planAlbumSplit(mode, inputPath, options, tools, facts,
                                                        addedFrom, notSplitBecause))
        return *album;
    EntryPlan plan = planOneOutput(mode, inputPath, options, tools, facts, addedFrom);
    if (plan.action == EntryPlan::Action::Run)
        plan.notSplitBecause = notSplitBecause;
    return plan;
}
