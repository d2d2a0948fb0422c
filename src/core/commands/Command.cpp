#include "Command.h"

#include "Platform.h"

#include <QDir>

namespace {

QString displayPath(const QString &path) {
    return Platform::displayWord(QDir::toNativeSeparators(path));
}

} // namespace

QString Command::displayText() const {
    QStringList shown{displayPath(typedProgram())};
    // Only an absolute path is surely a path: "Title=AC/DC" is not.
    for (const QString &word : arguments.sliced(wrapperWords))
        shown << (QDir::isAbsolutePath(word) ? displayPath(word) : Platform::displayWord(word));
    if (!inputFile.isEmpty())
        shown << QStringLiteral("<") << displayPath(inputFile);
    return shown.join(QLatin1Char(' '));
}
