#include "AlbumSplitPlan.h"

#include "CueSheetText.h"
#include "FlacPipes.h"
#include "Modes.h"
#include "Paths.h"
#include "Platform.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

QString tr(const char *text) {
    return QCoreApplication::translate("AlbumSplitPlan", text);
}

bool isWavPack(const QString &path) {
    return QFileInfo(path).suffix().compare(QLatin1String("wv"), Qt::CaseInsensitive) == 0;
}

// The image's cue sheet: the one of the same name beside it before the one it carries.
struct ImageCueSheet {
    QString text;
    QString besidePath; // empty for a carried one
};

ImageCueSheet cueSheetOf(const QString &inputPath, const CarriedTags &imageTags) {
    // Only a sheet read from a file beside the image has an encoding of its own; a WavPack
    // file's tags come without the one beside it.
    if (!imageTags.cueSheetEncoding.isEmpty())
        return {imageTags.cueSheet, cueSheetPathFor(inputPath)};
    if (isWavPack(inputPath)) {
        if (const CueSheetReading beside = readCueSheetBeside(inputPath); beside.text)
            return {*beside.text, cueSheetPathFor(inputPath)};
    }
    return {imageTags.cueSheet, {}};
}

// The WavPack file the tracks are cut from, where the image is none: beside the tracks, under a
// name of its own that the next run finds again where a killed one left it.
QString intermediateWavPackFor(const QString &inputPath, const QString &folder) {
    return QDir(folder).filePath(QFileInfo(inputPath).completeBaseName() +
                                 QStringLiteral(".splitting.wv"));
}

// The commands of one track, reading the image's WavPack file: into wavpack with the tab's
// options (its MD5 stored for the proof), into flac, or wvunpack writing the WAV itself.
void planTrackCommands(EntryPlan &track, const Mode &mode, const BatchOptions &options,
                       const ToolPaths &tools, const QString &wavPackImage) {
    const QString output = track.toolWrites();
    if (mode.tool == &ToolPaths::compressor) {
        Command feeder{tools.unpacker, {QStringLiteral("-q")}};
        feeder.arguments << wavStreamWords() << wavPackImage << toStandardOutputWords();
        track.piped = PipedAudio{.feeder = feeder};
        Command tool = mode.command(tools.compressor, options, true, true, standardStream());
        tool.arguments.insert(tool.arguments.size() - 1, QStringLiteral("-m"));
        tool.arguments << QStringLiteral("-o") << output;
        track.ExecCmd = tool;
        track.proof = AudioSignature{
            .output = AudioSignature::Output::WavPack, .expected = {}, .expectedFromUnpacker = true};
        return;
    }
    Command unpacker = mode.command(tools.unpacker, options, true, true, wavPackImage);
    for (const QString &word : wavStreamWords())
        unpacker.arguments.insert(unpacker.arguments.size() - 1, word);
    if (mode.writesFlac(options)) {
        unpacker.arguments << toStandardOutputWords();
        track.piped = PipedAudio{.feeder = unpacker};
        track.ExecCmd =
            Platform::removingOutputOnBreak(flacEncoder(tools.flac, output, true), output);
        track.proof = AudioSignature{
            .output = AudioSignature::Output::Flac, .expected = {}, .expectedFromUnpacker = true};
        return;
    }
    unpacker.arguments << QStringLiteral("-o") << output;
    track.ExecCmd = unpacker;
    track.proof = AudioSignature{
        .output = AudioSignature::Output::Wav, .expected = {}, .expectedFromUnpacker = true};
}

// The image's own tool where it is no WavPack file: the lossless WavPack file of it that the
// tracks are cut from, through flac for a FLAC, proven like any FLAC made into WavPack.
void planIntermediate(EntryPlan &image, const Mode &mode, const ToolPaths &tools,
                      const FileFacts &facts) {
    const QString intermediate = image.temporaryFiles.first();
    // -m: the MD5 wvunpack then checks as it cuts each track out of it.
    Command tool{tools.compressor, {QStringLiteral("-y")}};
    if (mode.readsFlac(image.source)) {
        const FlacDecoding decoding =
            flacDecoding(tools.flac, image.source, facts.flacStreamInfo(image.source));
        tool.arguments << decoding.streamWords << standardStream();
        image.piped = PipedAudio{.feeder = decoding.decoder};
        image.proof = AudioSignature{.output = AudioSignature::Output::WavPack,
                                     .expected = decoding.signature};
    } else {
        tool.arguments << QStringLiteral("-m") << image.source;
    }
    tool.arguments << QStringLiteral("-o") << intermediate;
    image.ExecCmd = tool;
}

} // namespace

std::optional<EntryPlan> planAlbumSplit(const Mode &mode, const QString &inputPath,
                                        const BatchOptions &options, const ToolPaths &tools,
                                        const FileFacts &facts, const QString &addedFrom,
                                        QString &whyNot) {
    whyNot.clear();
    const bool wavPackIn = isWavPack(inputPath);
    if (!mode.splitsTracks(options) || mode.writesNothing(options) ||
        !(mode.takes(inputPath) || wavPackIn) || !facts.carriedTags)
        return std::nullopt;
    const OutputFolderText folderText = mode.outputFolder(options);
    if (!folderText.typed.isEmpty() && !folderText.folder) {
        whyNot = tr("出力先をオプションの語で指定しているため、トラックに分けません");
        return std::nullopt;
    }
    const CarriedTags imageTags = facts.carriedTags(inputPath);
    const ImageCueSheet cue = cueSheetOf(inputPath, imageTags);
    const CueSheet sheet = parseCueSheet(cue.text);
    whyNot = whyNotAnAlbumImage(sheet);
    if (!whyNot.isEmpty())
        return std::nullopt;

    EntryPlan image{.source = inputPath,
                    .outputFolder = outputFolderFor(mode, inputPath, addedFrom, options)};
    const QString folder =
        image.outputFolder.isEmpty() ? splitPath(inputPath).folder : image.outputFolder;
    const bool flacOut = mode.writesFlac(options);
    const QString extension = mode.tool == &ToolPaths::compressor ? QStringLiteral(".wv")
                              : flacOut                          ? QStringLiteral(".flac")
                                                                 : QStringLiteral(".wav");
    auto album = std::make_shared<AlbumSplitPlan>();
    album->sheet = sheet;
    album->cueSheetBeside = cue.besidePath;
    if (!wavPackIn) {
        image.temporaryFiles = {intermediateWavPackFor(inputPath, folder)};
        image.toolOutput = image.temporaryFiles.first();
        planIntermediate(image, mode, tools, facts);
    }
    album->wavPackImage = wavPackIn ? inputPath : image.toolOutput;

    for (int i = 0; i < sheet.tracks.size(); ++i) {
        const QString output = QDir(folder).filePath(trackFileName(sheet.tracks[i], extension));
        const QStringList wanted = entryFiles(output, mode.wantsCorrectionFile(options),
                                              mode.wantsSelfExtractor(options));
        OutputPlan outputs;
        // A track that is not written now leaves the whole image as it is.
        if (std::optional<EntryPlan> notRun = planOutputs(wanted, options, facts, outputs))
            return notRun;
        EntryPlan track{.source = inputPath, .outputFolder = image.outputFolder};
        track.files = outputs.files;
        track.toolOutput = outputs.files.first();
        track.replace = outputs.replace;
        track.selfExtractor = SelfExtractorFilesFor(tools, track.toolOutput);
        track.selfExtractorCommand = SelfExtractorCmd(tools, track.toolOutput, track.replace);
        track.temporaryFiles = finishingNamesOf(track.files, track.selfExtractor.target);
        planTrackCommands(track, mode, options, tools, album->wavPackImage);
        // A WAV keeps no tags of ours.
        if (extension != QLatin1String(".wav")) {
            CarriedTags tags = trackTags(sheet, i, imageTags);
            if (!tags.nothingToWrite())
                track.tags = TagTransfer{.tags = std::move(tags)};
        }
        image.files << track.files;
        album->tracks.push_back(std::move(track));
    }
    image.closing = SourceClosing{
        .deleteSource = mode.deleteSourceOption(options),
        .copyTimeStamp = mode.copyTimeStampOption(options),
    };
    image.companions = companionsOf(image, options, std::nullopt);
    image.album = std::move(album);
    return image;
}

EntryPlan cutTrack(const EntryPlan &track, const TrackRange &range) {
    EntryPlan cut = track;
    Command &reader = cut.piped ? cut.piped->feeder : cut.ExecCmd;
    reader.arguments.insert(0, QStringLiteral("--skip=%1").arg(range.first));
    reader.arguments.insert(1, QStringLiteral("--until=%1").arg(range.end));
    return cut;
}
