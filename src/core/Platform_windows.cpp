#include "Platform.h"

#include "CommandLineSplit.h"

#include <QCoreApplication>
#include <QProcess>

#include <windows.h>

namespace Platform {

bool isPathDelimiter(QChar c) {
    return c == QLatin1Char('\\') || c == QLatin1Char(':');
}

QChar pathDelimiter() {
    return QLatin1Char('\\');
}

QString compressorFileName() {
    return QStringLiteral("WavPack.exe");
}

QString unpackerFileName() {
    return QStringLiteral("wvunpack.exe");
}

QString selfExtractorStubFileName() {
    return QStringLiteral("wvselfx.exe");
}

Qt::CaseSensitivity fileNameCaseSensitivity() {
    return Qt::CaseInsensitive;
}

// copy asks before it replaces a file, and finds no answer on the empty standard input: it
// never replaces, whatever replace says.
Command selfExtractorCommand(const QString &stub, const QString &compressed, const QString &target,
                             bool /*replace*/) {
    return {QStringLiteral("cmd"),
            {QStringLiteral("/c"), QStringLiteral("copy"), QStringLiteral("/b"), stub,
             QStringLiteral("+"), compressed, target}};
}

QString fileNamePatterns(const QString &extension) {
    return QLatin1Char('*') + extension;
}

QString anyFileNamePattern() {
    return QStringLiteral("*.*");
}

QString displayWord(const QString &word) {
    // The C runtime's rules, by which the program reads its arguments back.
    return quoteArgumentIfNeeded(word);
}

QString forcedEndDescription(int code) {
    return QCoreApplication::translate("Platform", "異常終了 (0x%1)")
        .arg(quint32(code), 8, 16, QLatin1Char('0'));
}

void prepareChild(QProcess &process) {
    // A console group of its own and no window: the break then reaches this child only.
    process.setCreateProcessArgumentsModifier([](QProcess::CreateProcessArguments *arguments) {
        arguments->flags |= CREATE_NEW_PROCESS_GROUP | CREATE_NO_WINDOW;
    });
}

bool sendBreak(qint64 pid) {
    return GenerateConsoleCtrlEvent(CTRL_BREAK_EVENT, DWORD(pid)) != 0;
}

void watchEndRequests(QObject *, std::function<void()>) {
    // A program with a window and no console gets no console signals; the end of the session
    // reaches it as messages to its window.
}

} // namespace Platform
