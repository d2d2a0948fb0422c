#include "Modes.h"

#include "CommandLines.h"
#include "OutputFolder.h"
#include "Paths.h"

#include <algorithm>

namespace {

template <auto Options, auto Member> auto optionOf(const BatchOptions &options) {
    return (options.*Options).*Member;
}

// wvunpack refuses an output with -v.
QString unpackOutputFolder(const BatchOptions &options) {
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
        .selfExtractorOption = optionOf<&BatchOptions::lossless, &LosslessOptions::selfExtractor>,
        .outputFolderOption = optionOf<&BatchOptions::lossless, &LosslessOptions::outputFolder>,
        .openFilter = OpenFilter::AudioFiles,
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
    },
};

} // namespace

bool Mode::takes(const QString &path) const {
    return extensions.contains(lowerCaseExtension(path));
}

std::optional<Command> Mode::ExecCmd(const ToolPaths &tools, const BatchOptions &options,
                                     const QString &inputPath, const OutputChoice &choice) const {
    if (!takes(inputPath))
        return std::nullopt;
    Command built = command(tools.*tool, options, choice.replace, inputPath);
    built.arguments << outputWords(outputFolder(options), choice.file);
    return built;
}

OutputFolderText Mode::outputFolder(const BatchOptions &options) const {
    return OutputFolderText(outputFolderOption(options));
}

bool Mode::wantsSelfExtractor(const BatchOptions &options) const {
    return selfExtractorOption && selfExtractorOption(options);
}

bool Mode::wantsCorrectionFile(const BatchOptions &options) const {
    return correctionFileOption && correctionFileOption(options);
}

bool Mode::writesNothing(const BatchOptions &options) const {
    return checkOnlyOption && checkOnlyOption(options);
}

QString Mode::outputPath(const QString &inputPath, const QString &outputFolder,
                         const QString &storedExtension) const {
    const SplitPath source = splitPath(inputPath);
    const QString extension = restoresStoredExtension && !storedExtension.isEmpty()
                                  ? QLatin1Char('.') + storedExtension
                                  : outputExtension;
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
