/*
 * Formats the progress of a batch as one line and measures how many terminal columns a text takes.
 * Both functions work from their arguments alone and keep no state.
 */
#include "ProgressLine.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

// Whole seconds, rounded down, with hours only from 3600 s on: 65000 ms gives "1:05", and 3725000
// ms gives "1:02:05", the minutes then padded to two digits.
QString elapsedText(qint64 elapsedMs) {
    const qint64 seconds = elapsedMs / 1000;
    const QString minutesAndSeconds =
        QStringLiteral("%1:%2")
            .arg(seconds / 60 % 60, seconds >= 3600 ? 2 : 1, 10, QLatin1Char('0'))
            .arg(seconds % 60, 2, 10, QLatin1Char('0'));
    return seconds >= 3600 ? QStringLiteral("%1:%2").arg(seconds / 3600).arg(minutesAndSeconds)
                           : minutesAndSeconds;
}

// The wide ranges of Unicode's East Asian Width that Sorvane's texts and file names meet.
bool isWide(char32_t c) {
    // Both ends of a range are included.
    static constexpr std::pair<char32_t, char32_t> Wide[] = {
        {0x1100, 0x115F},   {0x2E80, 0x303E}, {0x3041, 0x33FF}, {0x3400, 0x4DBF},
        {0x4E00, 0x9FFF},   {0xA000, 0xA4CF}, {0xAC00, 0xD7A3}, {0xF900, 0xFAFF},
        {0xFE30, 0xFE4F},   {0xFF00, 0xFF60}, {0xFFE0, 0xFFE6}, {0x1F300, 0x1F64F},
        {0x20000, 0x3FFFD},
    };
    return std::any_of(std::begin(Wide), std::end(Wide),
                       [c](const auto &range) { return c >= range.first && c <= range.second; });
}

} // namespace

QString progressLineText(int percent, int ended, int total, qint64 elapsedMs) {
    return QCoreApplication::translate("ProgressLine", "%1% · %2/%3 件 · %4")
        .arg(percent)
        .arg(ended)
        .arg(total)
        .arg(elapsedText(elapsedMs));
}

int terminalColumns(const QString &text) {
    int columns = 0;
    // Counted by code point, so a character stored as a surrogate pair in UTF-16 is measured once.
    // "曲a.wv" takes 2 + 4 = 6 columns.
    for (const char32_t c : text.toUcs4())
        columns += isWide(c) ? 2 : 1;
    return columns;
}
