#include "Command.h"

#include "Platform.h"

QString Command::displayText() const {
    QStringList words{Platform::displayWord(program)};
    for (const QString &argument : arguments)
        words << Platform::displayWord(argument);
    if (!inputFile.isEmpty())
        words << QStringLiteral("<") << Platform::displayWord(inputFile);
    return words.join(QLatin1Char(' '));
}
