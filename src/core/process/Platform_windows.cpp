#include "Platform.h"

#include "CommandLineSplit.h"

#include <QCoreApplication>
#include <QProcess>

#include <vector>

#include <windows.h>
// Needs windows.h first.
#include <shellapi.h>

namespace Platform {

char **programArguments(int &argc, char **argv) {
    int count = 0;
    wchar_t **wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!wide)
        return argv;
    // Kept for the program's whole life, as argv is.
    static std::vector<QByteArray> texts;
    static std::vector<char *> pointers;
    for (int i = 0; i < count; ++i)
        texts.push_back(QString::fromWCharArray(wide[i]).toUtf8());
    LocalFree(wide);
    for (QByteArray &text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    argc = count;
    return pointers.data();
}

QString argumentText(const char *argument) {
    return QString::fromUtf8(argument);
}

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

QString flacFileName() {
    return QStringLiteral("flac.exe");
}

Qt::CaseSensitivity fileNameCaseSensitivity() {
    return Qt::CaseInsensitive;
}

std::optional<Command> selfExtractorCommand(const QString &, const QString &, const QString &,
                                            bool) {
    // cmd's "copy /b" asks before replacing, and leaves a partial X behind when it fails.
    return std::nullopt;
}

Command removingOutputOnBreak(const Command &tool, const QString &) {
    // The tools run on to a whole file when this program dies; a break goes through the runner.
    return tool;
}

QStringDecoder toolOutputDecoder() {
    // WavPack's tools write their messages, file names included, as UTF-8 into a pipe; only a
    // console gets them in its own code page.
    return QStringDecoder(QStringDecoder::Utf8);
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
    // A console of its own, without a window, which a break can address alone. No new process
    // group: that would start the tool with Ctrl-C turned off. Should this program die, the tool
    // runs to its end and leaves a whole file.
    process.setCreateProcessArgumentsModifier(
        [](QProcess::CreateProcessArguments *arguments) { arguments->flags |= CREATE_NO_WINDOW; });
}

bool sendBreak(qint64 pid) {
    // Ctrl-C reaches the processes of one console only, and a program may be attached to one
    // console at a time; attaching this program to the tool's console would expose it, and every
    // tool it starts later, to the event. A small helper attaches, sends and detaches instead.
    if (pid <= 0)
        return false;
    QProcess helper;
    helper.setProgram(QCoreApplication::applicationDirPath() + QStringLiteral("/SorvaneBreak.exe"));
    helper.setArguments({QString::number(pid)});
    helper.setStandardInputFile(QProcess::nullDevice());
    helper.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    helper.setCreateProcessArgumentsModifier(
        [](QProcess::CreateProcessArguments *arguments) { arguments->flags |= DETACHED_PROCESS; });
    helper.start();
    return helper.waitForFinished(10000) && helper.exitStatus() == QProcess::NormalExit &&
           helper.exitCode() == 0;
}

void watchEndRequests(QObject *, std::function<void()>) {
    // A program with a window and no console gets no console signals; the end of the session
    // reaches it as messages to its window.
}

} // namespace Platform
