/*
 * Builds the tool's arguments in a fixed order: switches, the user's extra words split from one
 * text, then the files, passed on as given.
 */
#include "GainCommand.h"

#include "CommandLineSplit.h"

Command gainCommand(const QString &tool, const GainOptions &options, const QStringList &files) {
    Command command{tool, {}};
    if (options.albumGain)
        command.arguments << QStringLiteral("-a");
    if (options.newFilesOnly)
        command.arguments << QStringLiteral("-n");
    if (options.useExtraOptions)
        command.arguments << splitCommandLine(options.extraOptions);
    command.arguments << files;
    return command;
}
