/*
 * Describes each tab's mode as one row of a constant table, and answers questions about a mode
 * from its row. Callers get a row from modes() or modeOfTab() and pass the current BatchOptions to
 * its methods, which call the function pointers stored there. The rows keep no option values, so
 * an answer reflects the options passed with that call. For the optional features a null pointer
 * means that the mode lacks the feature, and the answer is false.
 */
#include "Modes.h"

#include "CommandLines.h"
#include "OutputFolder.h"
#include "Paths.h"

#include <algorithm>

namespace {

// Both member pointers are template arguments, so each instantiation is a plain function whose
// address fits the table's function pointers. With &BatchOptions::hybrid and
// &HybridOptions::deleteSource it returns options.hybrid.deleteSource.
template <auto Options, auto Member> auto optionOf(const BatchOptions &options) {
    return (options.*Options).*Member;
}

// wvunpack refuses an output with -v.
QString unpackOutputFolder(const BatchOptions &options) {
    return options.unpack.verifyOnly ? QString() : options.unpack.outputFolder;
}

// A check writes nothing, so there is nothing to write as FLAC.
bool unpacksToFlac(const BatchOptions &options) {
    return options.unpackFormat == UnpackFormat::Flac && !options.unpack.verifyOnly;
}

// For rows without such an option whose field has no null default in Mode: a real function can be
// called without a null test.
bool never(const BatchOptions &) {
    return false;
}

// outputFolder() calls its pointer untested, so a mode without a folder still needs a function
// here.
QString noOutputFolder(const BatchOptions &) {
    return {};
}

// Must stay above audioExtensions and modeTable, which copy it: objects in one file are
// constructed in the order of their definitions.
const QString flacExtension = QStringLiteral(".flac");

// Every format wavpack reads, which keeps the original's headers, so wvunpack gives the same file
// back; and FLAC, which flac decodes for it.
const QStringList audioExtensions = {
    QStringLiteral(".wav"), QStringLiteral(".aif"), QStringLiteral(".aiff"), QStringLiteral(".caf"),
    QStringLiteral(".w64"), QStringLiteral(".dff"), QStringLiteral(".dsf"),  flacExtension,
};

// The initializers must follow the order of Mode's fields, and the rows the order of the tabs,
// which modes() promises. A field left out is null, false or empty. The ReplayGain row has no
// command, so a caller must rule that row out before calling one.
const Mode modeTable[] = {
    {
        .tab = LosslessTab,
        .tool = &ToolPaths::compressor,
        .command = losslessCommand,
        .extensions = audioExtensions,
        .outputExtension = QStringLiteral(".wv"),
        .selfExtractorOption = optionOf<&BatchOptions::lossless, &LosslessOptions::selfExtractor>,
        .outputFolderOption = optionOf<&BatchOptions::lossless, &LosslessOptions::outputFolder>,
        .openFilter = OpenFilter::AudioFiles,
        .deleteSourceOption = optionOf<&BatchOptions::lossless, &LosslessOptions::deleteSource>,
        .copyTimeStampOption = optionOf<&BatchOptions::lossless, &LosslessOptions::copyTimeStamp>,
        .replayGainOption = [](const BatchOptions &options) { return options.losslessReplayGain; },
        .splitTracksOption = [](const BatchOptions &options) { return options.splitTracks; },
    },
    {
        .tab = HybridTab,
        .tool = &ToolPaths::compressor,
        .command = hybridCommand,
        .extensions = audioExtensions,
        .outputExtension = QStringLiteral(".wv"),
        .selfExtractorOption = optionOf<&BatchOptions::hybrid, &HybridOptions::selfExtractor>,
        .outputFolderOption = optionOf<&BatchOptions::hybrid, &HybridOptions::outputFolder>,
        .openFilter = OpenFilter::AudioFiles,
        .correctionFileOption = optionOf<&BatchOptions::hybrid, &HybridOptions::correctionFile>,
        .deleteSourceOption = optionOf<&BatchOptions::hybrid, &HybridOptions::deleteSource>,
        .copyTimeStampOption = optionOf<&BatchOptions::hybrid, &HybridOptions::copyTimeStamp>,
        .replayGainOption = [](const BatchOptions &options) { return options.hybridReplayGain; },
        .splitTracksOption = [](const BatchOptions &options) { return options.hybridSplitTracks; },
    },
    {
        .tab = UnpackTab,
        .tool = &ToolPaths::unpacker,
        .command = unpackCommand,
        .extensions = {QStringLiteral(".wv")},
        .outputExtension = QStringLiteral(".wav"),
        .outputFolderOption = unpackOutputFolder,
        .openFilter = OpenFilter::WavPackFiles,
        // wvunpack restores the source's format under the extension stored with it.
        .restoresStoredExtension = true,
        .checkOnlyOption = optionOf<&BatchOptions::unpack, &UnpackOptions::verifyOnly>,
        .deleteSourceOption = optionOf<&BatchOptions::unpack, &UnpackOptions::deleteSource>,
        .copyTimeStampOption = optionOf<&BatchOptions::unpack, &UnpackOptions::copyTimeStamp>,
        .flacOutputOption = unpacksToFlac,
        .splitTracksOption = [](const BatchOptions &options) { return options.unpackSplitTracks; },
    },
    {
        .tab = ReplayGainTab,
        .tool = &ToolPaths::gainer,
        .extensions = {QStringLiteral(".wv")},
        .outputExtension = {},
        .outputFolderOption = noOutputFolder,
        .openFilter = OpenFilter::WavPackFiles,
        .deleteSourceOption = never,
        .copyTimeStampOption = never,
        .writesReplayGain = true,
    },
};

} // namespace

// The comparison itself is exact, so the lists must hold lower-case extensions with their dot;
// only the path's side is folded.
bool Mode::takes(const QString &path) const {
    return extensions.contains(lowerCaseExtension(path));
}

// While unpacking only verifies, this reads an empty text, whatever folder the tab holds.
OutputFolderText Mode::outputFolder(const BatchOptions &options) const {
    return OutputFolderText(outputFolderOption(options));
}

// The pointer is tested before the call, here and in the queries below, so a row without the
// option gives false.
bool Mode::wantsSelfExtractor(const BatchOptions &options) const {
    return selfExtractorOption && selfExtractorOption(options);
}

bool Mode::wantsCorrectionFile(const BatchOptions &options) const {
    return correctionFileOption && correctionFileOption(options);
}

// True only for an unpack that verifies; writesFlac() is then false, so the two never hold
// together.
bool Mode::writesNothing(const BatchOptions &options) const {
    return checkOnlyOption && checkOnlyOption(options);
}

bool Mode::writesFlac(const BatchOptions &options) const {
    return flacOutputOption && flacOutputOption(options);
}

// Concerns gain added after compressing. The ReplayGain row itself answers false here and is known
// by writesReplayGain instead.
bool Mode::wantsReplayGain(const BatchOptions &options) const {
    return replayGainOption && replayGainOption(options);
}

bool Mode::splitsTracks(const BatchOptions &options) const {
    return splitTracksOption && splitTracksOption(options);
}

// takes() comes first, so a .flac path given to the unpack mode, which lists only .wv, is false.
bool Mode::readsFlac(const QString &inputPath) const {
    return takes(inputPath) && lowerCaseExtension(inputPath) == flacExtension;
}

// Takes no options, so the name is that of the tool's own output even when writesFlac() is true.
QString Mode::outputPath(const QString &inputPath, const QString &outputFolder,
                         const QString &storedExtension) const {
    const SplitPath source = splitPath(inputPath);
    // The stored extension comes without a dot, the table's with one. A stored "aiff" gives
    // ".aiff" when unpacking, while a compressing row ignores it and gives ".wv".
    const QString extension = restoresStoredExtension && !storedExtension.isEmpty()
                                  ? QLatin1Char('.') + storedExtension
                                  : outputExtension;
    // The folder and name are joined as they are, so outputFolder must already end with a
    // separator.
    return (outputFolder.isEmpty() ? source.folder : outputFolder) +
           replaceExtension(source.name, extension);
}

// The span views the table itself, which lives as long as the program; another file's static
// initializer might run before it is built.
std::span<const Mode> modes() {
    return modeTable;
}

// Searches by the tab field, not by position, so an unknown index is harmless.
const Mode *modeOfTab(int tab) {
    const auto mode = std::find_if(std::begin(modeTable), std::end(modeTable),
                                   [tab](const Mode &m) { return m.tab == tab; });
    // Points into the table, so the caller must not delete it.
    return mode == std::end(modeTable) ? nullptr : &*mode;
}
