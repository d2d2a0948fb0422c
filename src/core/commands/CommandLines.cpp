#include "CommandLines.h"

#include "CommandLineSplit.h"
#include "OutputFolder.h"
#include "Paths.h"
#include "Platform.h"

namespace {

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

    // The words every mode's options end with: the source's fate, its time stamp, and -y when
    // the output may be replaced, since nobody could answer the tool's question. Without -y the
    // tool finds its standard input empty and leaves a file that is there alone.
    void closingOptions(bool deleteSource, bool copyTimeStamp, bool replace, bool piped) {
        wordIf(deleteSource && !piped, QStringLiteral("-d"));
        wordIf(copyTimeStamp && !piped, QStringLiteral("-t"));
        wordIf(replace, QStringLiteral("-y"));
    }

    // The input path closes the option words; the output's words follow it.
    Command finish(const QString &inputPath) {
        m_command.arguments << inputPath;
        return std::move(m_command);
    }

private:
    Command m_command;
};

} // namespace

Command losslessCommand(const QString &tool, const BatchOptions &batchOptions, bool replace,
                        bool piped, const QString &inputPath) {
    const LosslessOptions &options = batchOptions.lossless;
    CommandBuilder command(tool);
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
    command.closingOptions(options.deleteSource, options.copyTimeStamp, replace, piped);
    command.wordIf(options.rawMode && !piped, QStringLiteral("--raw-pcm"));
    return command.finish(inputPath);
}

Command hybridCommand(const QString &tool, const BatchOptions &batchOptions, bool replace,
                      bool piped, const QString &inputPath) {
    const HybridOptions &options = batchOptions.hybrid;
    CommandBuilder command(tool);
    // The bit rate is typed text too: "-b" and whatever follows it, split like the rest.
    command.typedWords(QStringLiteral("-b") + options.bitRate);
    command.wordIf(options.quality == HybridQuality::High, QStringLiteral("-h"));
    command.wordIf(options.quality == HybridQuality::VeryHigh, QStringLiteral("-hh"));
    command.typedWordsIf(options.useExtraOptions, options.extraOptions);
    command.wordIf(options.correctionFile, QStringLiteral("-c"));
    command.closingOptions(options.deleteSource, options.copyTimeStamp, replace, piped);
    return command.finish(inputPath);
}

Command unpackCommand(const QString &tool, const BatchOptions &batchOptions, bool replace,
                      bool piped, const QString &inputPath) {
    const UnpackOptions &options = batchOptions.unpack;
    CommandBuilder command(tool);
    command.typedWordsIf(options.useExtraOptions, options.extraOptions);
    command.wordIf(options.verifyOnly, QStringLiteral("-v"));
    command.closingOptions(options.deleteSource, options.copyTimeStamp, replace, piped);
    return command.finish(inputPath);
}

QStringList outputWords(const OutputFolderText &outputFolder, const QString &chosenFile) {
    if (!chosenFile.isEmpty())
        return {QStringLiteral("-o"), chosenFile};
    // WavPack 5 reads a second plain argument as another input, so the folder goes with -o.
    // Text that starts with "-" is the user's own options, and text holding a quote is already
    // quoted by the user: both are split as typed.
    const QString &typed = outputFolder.typed;
    if (typed.isEmpty())
        return {};
    if (typed.startsWith(QLatin1Char('-')))
        return splitCommandLine(typed);
    if (outputFolder.folder)
        return {QStringLiteral("-o"), *outputFolder.folder};
    return QStringList{QStringLiteral("-o")} + splitCommandLine(typed);
}

SelfExtractorFiles SelfExtractorFilesFor(const ToolPaths &tools, const QString &compressedPath) {
    return {tools.selfExtractorStub, compressedPath, selfExtractorPath(compressedPath)};
}

std::optional<Command> SelfExtractorCmd(const ToolPaths &tools, const QString &compressedPath,
                                        bool replace) {
    const SelfExtractorFiles files = SelfExtractorFilesFor(tools, compressedPath);
    return Platform::selfExtractorCommand(files.stub, files.compressed, files.target, replace);
}
