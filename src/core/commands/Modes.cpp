#include "Modes.h"

#include "CommandLines.h"
#include "OutputFolder.h"
#include "Paths.h"
#include "RestoredExtension.h"

#include <algorithm>

namespace {

template <auto Options, auto Member> auto optionOf(const ModeOptions &options) {
    return (options.*Options).*Member;
}

// wvunpack refuses an output with -v.
QString unpackOutputFolder(const ModeOptions &options) {
    return options.unpack.verifyOnly ? QString() : options.unpack.outputFolder;
}

// Every format wavpack reads; it keeps the original's headers, so wvunpack gives the same file
// back.
const QStringList audioExtensions = {
    QStringLiteral(".wav"), QStringLiteral(".aif"), QStringLiteral(".aiff"), QStringLiteral(".caf"),
    QStringLiteral(".w64"), QStringLiteral(".dff"), QStringLiteral(".dsf"),
};

const Mode modeTable[] = {
    {
        .tab = LosslessTab,
        .tool = &ToolPaths::compressor,
        .command = losslessCommand,
        .extensions = audioExtensions,
        .outputExtension = QStringLiteral(".wv"),
        .selfExtractorOption = optionOf<&ModeOptions::lossless, &LosslessOptions::selfExtractor>,
        .outputFolderText = optionOf<&ModeOptions::lossless, &LosslessOptions::outputFolder>,
        .openFilter = OpenFilter::AudioFiles,
    },
    {
        .tab = HybridTab,
        .tool = &ToolPaths::compressor,
        .command = hybridCommand,
        .extensions = audioExtensions,
        .outputExtension = QStringLiteral(".wv"),
        .selfExtractorOption = optionOf<&ModeOptions::hybrid, &HybridOptions::selfExtractor>,
        .outputFolderText = optionOf<&ModeOptions::hybrid, &HybridOptions::outputFolder>,
        .openFilter = OpenFilter::AudioFiles,
        .correctionFileOption = optionOf<&ModeOptions::hybrid, &HybridOptions::correctionFile>,
    },
    {
        .tab = UnpackTab,
        .tool = &ToolPaths::unpacker,
        .command = unpackCommand,
        .extensions = {QStringLiteral(".wv")},
        .outputExtension = QStringLiteral(".wav"),
        .outputFolderText = unpackOutputFolder,
        .openFilter = OpenFilter::WavPackFiles,
        // wvunpack restores the source's format under the extension stored with it.
        .restoredExtension = restoredExtensionOf,
        .checkOnlyOption = optionOf<&ModeOptions::unpack, &UnpackOptions::verifyOnly>,
    },
};

} // namespace

bool Mode::takes(const QString &path) const {
    return extensions.contains(lowerCaseExtension(path));
}

std::optional<Command> Mode::ExecCmd(const RunSettings &settings, const QString &inputPath,
                                     const OutputChoice &choice) const {
    if (!takes(inputPath))
        return std::nullopt;
    return command(settings.tools.*tool, settings, inputPath, outputFolderText(settings), choice);
}

std::optional<QString> Mode::outputFolder(const ModeOptions &options) const {
    return outputFolderOf(outputFolderText(options));
}

bool Mode::wantsSelfExtractor(const ModeOptions &options) const {
    return selfExtractorOption && selfExtractorOption(options);
}

bool Mode::wantsCorrectionFile(const ModeOptions &options) const {
    return correctionFileOption && correctionFileOption(options);
}

bool Mode::writesNothing(const ModeOptions &options) const {
    return checkOnlyOption && checkOnlyOption(options);
}

QString Mode::outputPath(const QString &inputPath, const QString &outputFolder) const {
    const SplitPath source = splitPath(inputPath);
    const QString restored = restoredExtension ? restoredExtension(inputPath) : QString();
    const QString extension = restored.isEmpty() ? outputExtension : QLatin1Char('.') + restored;
    return (outputFolder.isEmpty() ? source.folder : outputFolder) +
           replaceExtension(source.name, extension);
}

std::span<const Mode> modes() {
    return modeTable;
}

const Mode *modeOfTab(int tab) {
    const auto mode = std::find_if(std::begin(modeTable), std::end(modeTable),
                                   [tab](const Mode &m) { return m.tab == tab; });
    return mode == std::end(modeTable) ? nullptr : &*mode;
}
