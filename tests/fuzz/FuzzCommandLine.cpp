// Any list of arguments, quoted and joined into one command line, splits back into the same list.
#include "CommandLineSplit.h"

#include <QStringList>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    // Arguments are separated by NUL bytes; the first is the program.
    const QStringList arguments =
        QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size)).split(QChar(0));
    QStringList quoted;
    for (qsizetype i = 0; i < arguments.size(); ++i)
        quoted << (i % 2 ? quoteArgument(arguments[i]) : quoteArgumentIfNeeded(arguments[i]));
    if (splitCommandLine(quoted.join(QLatin1Char(' '))) != arguments)
        std::abort();
    // Splitting any text at all must not crash or hang.
    splitCommandLine(QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size)));
    return 0;
}
