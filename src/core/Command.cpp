/*
 * Joins program and arguments into one line of text, quoting words that need it.
 */
#include "Command.h"

#include "CommandLineSplit.h"

QString Command::displayText() const {
    QStringList words{quoteArgumentIfNeeded(program)};
    for (const QString &argument : arguments)
        words << quoteArgumentIfNeeded(argument);
    return words.join(QLatin1Char(' '));
}
