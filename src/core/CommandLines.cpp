#include "CommandLines.h"

#include "CommandLineSplit.h"
#include "OutputFolder.h"
#include "Paths.h"
#include "Platform.h"

namespace {

const QString WaveExtension = QStringLiteral(".wav");
const QString WavPackExtension = QStringLiteral(".wv");

// wvunpack refuses an output with -v.
QString unpackOutputFolder(const UnpackOptions &options) {
    return options.verifyOnly ? QString() : options.outputFolder;
}

// Builds a command word by word. Only what the user typed is split, by the Windows rules, so
// that it means the same on every system; our own words are never quoted to be split again.
class CommandBuilder {
public:
    explicit CommandBuilder(const QString &program) { m_command.program = program; }

    void word(const QString &text) { m_command.arguments << text; }
    void wordIf(bool condition, const QString &text) {
        if (condition)
            word(text);
    }
    void typedWords(const QString &text) { m_command.arguments << splitCommandLine(text); }
    void typedWordsIf(bool condition, const QString &text) {
        if (condition)
            typedWords(text);
    }

    // The input path closes the option words; the output folder may follow it.
    Command finish(const QString &inputPath, const QString &outputFolder) {
        m_command.arguments << inputPath;
        if (!outputFolder.isEmpty())
            appendOutputFolder(outputFolder);
        return std::move(m_command);
    }

private:
    // WavPack 5 reads a second plain argument as another input, so the folder goes with -o.
    // Text that starts with "-" is the user's own options, and text holding a quote is
    // already quoted by the user: both are split as typed. Any other text is one folder.
    void appendOutputFolder(const QString &text) {
        if (text.startsWith(QLatin1Char('-'))) {
            typedWords(text);
            return;
        }
        m_command.arguments << QStringLiteral("-o");
        if (const std::optional<QString> folder = outputFolderOf(text))
            m_command.arguments << *folder;
        else
            typedWords(text);
    }

    Command m_command;
};

} // namespace

std::optional<Command> ExecLossless(const ToolPaths &tools, const LosslessOptions &options,
                                    const QString &inputPath) {
    CommandBuilder command(tools.compressor);
    switch (options.mode) {
    case LosslessMode::Fast:
        command.word(QStringLiteral("-f"));
        break;
    case LosslessMode::High:
        command.word(QStringLiteral("-h"));
        break;
    case LosslessMode::VeryHigh:
        command.word(QStringLiteral("-hh"));
        break;
    default:
        break;
    }
    command.typedWordsIf(options.useExtraOptions, options.extraOptions);
    command.wordIf(options.deleteSource, QStringLiteral("-d"));
    command.wordIf(options.copyTimeStamp, QStringLiteral("-t"));
    if (lowerCaseExtension(inputPath) != WaveExtension)
        return std::nullopt;
    command.word(QStringLiteral("-y"));
    command.wordIf(options.rawMode, QStringLiteral("--raw-pcm"));
    return command.finish(inputPath, options.outputFolder);
}

std::optional<Command> ExecHybrid(const ToolPaths &tools, const HybridOptions &options,
                                  const QString &inputPath) {
    CommandBuilder command(tools.compressor);
    // The bit rate is typed text too: "-b" and whatever follows it, split like the rest.
    command.typedWords(QStringLiteral("-b") + options.bitRate);
    command.wordIf(options.quality == HybridQuality::High, QStringLiteral("-h"));
    command.wordIf(options.quality == HybridQuality::VeryHigh, QStringLiteral("-hh"));
    command.typedWordsIf(options.useExtraOptions, options.extraOptions);
    command.wordIf(options.correctionFile, QStringLiteral("-c"));
    command.wordIf(options.deleteSource, QStringLiteral("-d"));
    command.wordIf(options.copyTimeStamp, QStringLiteral("-t"));
    if (lowerCaseExtension(inputPath) != WaveExtension)
        return std::nullopt;
    command.word(QStringLiteral("-y"));
    return command.finish(inputPath, options.outputFolder);
}

std::optional<Command> ExecUnpack(const ToolPaths &tools, const UnpackOptions &options,
                                  const QString &inputPath) {
    CommandBuilder command(tools.unpacker);
    command.typedWordsIf(options.useExtraOptions, options.extraOptions);
    command.wordIf(options.verifyOnly, QStringLiteral("-v"));
    command.wordIf(options.deleteSource, QStringLiteral("-d"));
    command.wordIf(options.copyTimeStamp, QStringLiteral("-t"));
    if (lowerCaseExtension(inputPath) != WavPackExtension)
        return std::nullopt;
    command.word(QStringLiteral("-y"));
    return command.finish(inputPath, unpackOutputFolder(options));
}

std::optional<Command> ExecForTab(const RunSettings &settings, const QString &inputPath) {
    switch (settings.activeTab) {
    case LosslessTab:
        return ExecLossless(settings.tools, settings.lossless, inputPath);
    case HybridTab:
        return ExecHybrid(settings.tools, settings.hybrid, inputPath);
    case UnpackTab:
        return ExecUnpack(settings.tools, settings.unpack, inputPath);
    }
    return std::nullopt;
}

std::optional<QString> OutputFolderForTab(const RunSettings &settings) {
    switch (settings.activeTab) {
    case LosslessTab:
        return outputFolderOf(settings.lossless.outputFolder);
    case HybridTab:
        return outputFolderOf(settings.hybrid.outputFolder);
    case UnpackTab:
        return outputFolderOf(unpackOutputFolder(settings.unpack));
    }
    return std::nullopt;
}

SelfExtractorFiles SelfExtractorFilesFor(const ToolPaths &tools, const QString &inputPath,
                                         const QString &outputFolder) {
    const SplitPath source = splitPath(inputPath);
    const QString base = (outputFolder.isEmpty() ? source.folder : outputFolder) +
                         replaceExtension(source.name, QString());
    return {tools.selfExtractorStub, base + WavPackExtension, base + QStringLiteral(".exe")};
}

std::optional<Command> SelfExtractorCmd(const ToolPaths &tools, const QString &inputPath,
                                        const QString &outputFolder) {
    const SelfExtractorFiles files = SelfExtractorFilesFor(tools, inputPath, outputFolder);
    return Platform::selfExtractorCommand(files.stub, files.compressed, files.target);
}
