#include "CommandLines.h"

#include "CommandLineSplit.h"
#include "Paths.h"
#include "Platform.h"

namespace {

const QString WaveExtension = QStringLiteral(".wav");
const QString WavPackExtension = QStringLiteral(".wv");

// Builds a command from words, each followed by exactly one space.
class CommandBuilder {
public:
    explicit CommandBuilder(const QString &program) { word(quoteArgument(program)); }

    void word(const QString &text) { m_command += text + QLatin1Char(' '); }
    void wordIf(bool condition, const QString &text) {
        if (condition)
            word(text);
    }

    // The input path closes the option words; the output folder may follow it.
    QString finish(const QString &inputPath, const QString &outputFolder) {
        m_command += quoteArgument(inputPath);
        if (!outputFolder.isEmpty())
            m_command += outputFolderArgument(outputFolder);
        return m_command;
    }

private:
    // WavPack 5 reads a second plain argument as another input, so the folder goes with -o.
    // Text that starts with "-" is the user's own options, and text holding a quote is
    // already quoted by the user: both are passed as typed.
    static QString outputFolderArgument(const QString &text) {
        if (text.startsWith(QLatin1Char('-')))
            return QLatin1Char(' ') + text;
        if (text.contains(QLatin1Char('"')))
            return QStringLiteral(" -o ") + text;
        return QStringLiteral(" -o ") + quoteArgumentIfNeeded(text);
    }

    QString m_command;
};

} // namespace

std::optional<QString> ExecLossless(const ToolPaths &tools, const LosslessOptions &options,
                                    const QString &inputPath) {
    CommandBuilder command(tools.compressor);
    switch (options.mode) {
    case 0:
        command.word(QStringLiteral("-f"));
        break;
    case 2:
        command.word(QStringLiteral("-h"));
        break;
    case 3:
        command.word(QStringLiteral("-hh"));
        break;
    default:
        break;
    }
    command.wordIf(options.useExtraOptions, options.extraOptions);
    command.wordIf(options.deleteSource, QStringLiteral("-d"));
    command.wordIf(options.copyTimeStamp, QStringLiteral("-t"));
    if (lowerCaseExtension(inputPath) != WaveExtension)
        return std::nullopt;
    command.word(QStringLiteral("-y"));
    command.wordIf(options.rawMode, QStringLiteral("--raw-pcm"));
    return command.finish(inputPath, options.outputFolder);
}

std::optional<QString> ExecHybrid(const ToolPaths &tools, const HybridOptions &options,
                                  const QString &inputPath) {
    CommandBuilder command(tools.compressor);
    command.word(QStringLiteral("-b") + options.bitRate);
    command.wordIf(options.quality == HybridQuality::High, QStringLiteral("-h"));
    command.wordIf(options.quality == HybridQuality::VeryHigh, QStringLiteral("-hh"));
    command.wordIf(options.useExtraOptions, options.extraOptions);
    command.wordIf(options.correctionFile, QStringLiteral("-c"));
    command.wordIf(options.deleteSource, QStringLiteral("-d"));
    command.wordIf(options.copyTimeStamp, QStringLiteral("-t"));
    if (lowerCaseExtension(inputPath) != WaveExtension)
        return std::nullopt;
    command.word(QStringLiteral("-y"));
    return command.finish(inputPath, options.outputFolder);
}

std::optional<QString> ExecUnpack(const ToolPaths &tools, const UnpackOptions &options,
                                  const QString &inputPath) {
    CommandBuilder command(tools.unpacker);
    command.wordIf(options.useExtraOptions, options.extraOptions);
    command.wordIf(options.verifyOnly, QStringLiteral("-v"));
    command.wordIf(options.deleteSource, QStringLiteral("-d"));
    command.wordIf(options.copyTimeStamp, QStringLiteral("-t"));
    if (lowerCaseExtension(inputPath) != WavPackExtension)
        return std::nullopt;
    command.word(QStringLiteral("-y"));
    // wvunpack refuses an output with -v.
    return command.finish(inputPath, options.verifyOnly ? QString() : options.outputFolder);
}

std::optional<QString> ExecForTab(const RunSettings &settings, const QString &inputPath) {
    switch (settings.activeTab) {
    case LosslessTab:
        return ExecLossless(settings.tools, settings.lossless, inputPath);
    case HybridTab:
        return ExecHybrid(settings.tools, settings.hybrid, inputPath);
    default:
        return ExecUnpack(settings.tools, settings.unpack, inputPath);
    }
}

QString SelfExtractorCmd(const ToolPaths &tools, const QString &inputPath) {
    return Platform::selfExtractorCommand(tools.selfExtractorStub,
                                          replaceExtension(inputPath, WavPackExtension),
                                          replaceExtension(inputPath, QStringLiteral(".exe")));
}
