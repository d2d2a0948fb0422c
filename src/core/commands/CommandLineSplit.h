#pragma once

#include <QString>
#include <QStringList>

// Command lines follow the Windows C runtime's rules on every system, so that what a user types
// as extra options means the same everywhere: blanks separate words outside double quotes,
// 2n backslashes before a quote give n backslashes and toggle quoting, 2n+1 give n and a literal
// quote, "" inside quotes is a literal quote, other backslashes are literal.

// Program and arguments, in order. No shell is involved.
QStringList splitCommandLine(const QString &commandLine);

// The argument in double quotes, escaped so that splitCommandLine gives it back unchanged.
QString quoteArgument(const QString &argument);

// As quoteArgument, but a word that needs no quotes is returned as it is.
QString quoteArgumentIfNeeded(const QString &argument);
