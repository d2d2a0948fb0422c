#include "Platform.h"

#include <QCoreApplication>
#include <QProcess>

#include <algorithm>
#include <cstring>

#include <signal.h>
#include <unistd.h>

namespace Platform {

bool isPathDelimiter(QChar c) {
    return c == QLatin1Char('/');
}

QChar pathDelimiter() {
    return QLatin1Char('/');
}

QString compressorFileName() {
    return QStringLiteral("wavpack");
}

QString unpackerFileName() {
    return QStringLiteral("wvunpack");
}

QString selfExtractorStubFileName() {
    return QStringLiteral("wvselfx");
}

Command selfExtractorCommand(const QString &stub, const QString &compressed,
                             const QString &target) {
    // The paths arrive as $1 $2 $3 and are never part of the script. The executable is built
    // under a temporary name beside the target and renamed onto it only when complete; a break
    // (SIGINT to the group) or any failure removes the temporary file.
    static const QString script = QStringLiteral(
        "t=$(mktemp -- \"$3.XXXXXX\") || exit 1\n"
        "trap 'rm -f -- \"$t\"; exit 130' INT TERM HUP\n"
        "if cat -- \"$1\" \"$2\" > \"$t\" && chmod +x -- \"$t\" && mv -f -- \"$t\" \"$3\"; then\n"
        "  exit 0\n"
        "fi\n"
        "rm -f -- \"$t\"\n"
        "exit 1\n");
    return {QStringLiteral("/bin/sh"),
            {QStringLiteral("-c"), script, QStringLiteral("sh"), stub, compressed, target}};
}

QString displayWord(const QString &word) {
    // POSIX shell quoting: plain words stay as they are, anything else goes in single quotes,
    // where only the single quote itself needs a way out.
    const auto plain = [](QChar c) {
        return (c.unicode() < 128 && c.isLetterOrNumber()) ||
               QStringView(u"-_./,:=+@%").contains(c);
    };
    if (!word.isEmpty() && std::all_of(word.begin(), word.end(), plain))
        return word;
    QString quoted = word;
    quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

QString forcedEndDescription(int code) {
    const char *name = ::sigabbrev_np(code);
    return name ? QCoreApplication::translate("Platform", "シグナル %1 (SIG%2) で終了")
                      .arg(code)
                      .arg(QLatin1String(name))
                : QCoreApplication::translate("Platform", "シグナル %1 で終了").arg(code);
}

void prepareChild(QProcess &process) {
    // A group of its own, so that a break reaches the tool and whatever it started, and
    // nothing else of ours.
    process.setChildProcessModifier([] { ::setpgid(0, 0); });
}

bool sendBreak(qint64 pid) {
    return pid > 0 && ::kill(-pid_t(pid), SIGINT) == 0;
}

} // namespace Platform
