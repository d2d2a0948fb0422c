/*
 * Splits typed text into words and quotes words so that splitting returns them unchanged. Both
 * directions count the backslashes before a quote, so a change to one side's rule needs the same
 * change in the other.
 */
#include "CommandLineSplit.h"

#include <algorithm>

namespace {

bool isBlank(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

const QChar Quote = QLatin1Char('"');
const QChar Backslash = QLatin1Char('\\');

} // namespace

QStringList splitCommandLine(const QString &commandLine) {
    QStringList words;
    const qsizetype size = commandLine.size();
    qsizetype i = 0;
    for (;;) {
        while (i < size && isBlank(commandLine[i]))
            ++i;
        if (i == size)
            return words;

        QString word;
        bool quoted = false;
        // Blanks inside quotes belong to the word, and an unclosed quote runs to the end of the
        // text.
        while (i < size && (quoted || !isBlank(commandLine[i]))) {
            qsizetype backslashes = 0;
            while (i < size && commandLine[i] == Backslash) {
                ++backslashes;
                ++i;
            }
            if (i < size && commandLine[i] == Quote) {
                // Three backslashes and a quote give one backslash and a literal quote; two give
                // one backslash and toggle quoting.
                word.append(QString(backslashes / 2, Backslash));
                if (backslashes % 2 == 1) {
                    word.append(Quote);
                    ++i;
                } else if (quoted && i + 1 < size && commandLine[i + 1] == Quote) {
                    word.append(Quote);
                    i += 2;
                } else {
                    quoted = !quoted;
                    ++i;
                }
            } else {
                word.append(QString(backslashes, Backslash));
                // After backslashes the next character waits for another pass, so that a blank
                // there can still end the word.
                if (i < size && backslashes == 0)
                    word.append(commandLine[i++]);
            }
        }
        // An empty word is kept, so "" yields an empty argument.
        words.append(word);
    }
}

QString quoteArgument(const QString &argument) {
    QString quoted(Quote);
    qsizetype backslashes = 0;
    for (const QChar c : argument) {
        if (c == Backslash) {
            ++backslashes;
            continue;
        }
        // Backslashes count double only in front of a quote.
        quoted.append(QString(c == Quote ? 2 * backslashes + 1 : backslashes, Backslash));
        quoted.append(c);
        backslashes = 0;
    }
    quoted.append(QString(2 * backslashes, Backslash));
    quoted.append(Quote);
    return quoted;
}

QString quoteArgumentIfNeeded(const QString &argument) {
    // An empty argument needs its quotes, or it would vanish when split.
    const bool plain =
        !argument.isEmpty() && std::none_of(argument.begin(), argument.end(), [](QChar c) {
            return isBlank(c) || c == Quote || c == QLatin1Char('\n') || c == QLatin1Char('\v');
        });
    return plain ? argument : quoteArgument(argument);
}
