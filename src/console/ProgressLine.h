#pragma once

#include <QString>

// The line that shows a running batch on a terminal, drawn again in place: how much is done,
// how many entries have ended of how many, and the time since the batch began.
QString progressLineText(int percent, int ended, int total, qint64 elapsedMs);

// How many columns a terminal gives text: two for each wide character of East Asian scripts,
// one for every other; enough to blank out a line drawn before.
int terminalColumns(const QString &text);
