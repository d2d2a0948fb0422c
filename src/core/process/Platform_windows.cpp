#include "Platform.h"

#include "CommandLineSplit.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <windows.h>
// Needs windows.h first.
#include <shellapi.h>

namespace {

// The standard handles a start passes, each once: a handle twice in the list of the handles a
// child inherits fails its start.
std::vector<HANDLE> standardHandles(const STARTUPINFOW &startup) {
    std::vector<HANDLE> handles;
    for (HANDLE handle : {startup.hStdInput, startup.hStdOutput, startup.hStdError}) {
        if (handle && handle != INVALID_HANDLE_VALUE &&
            std::find(handles.begin(), handles.end(), handle) == handles.end())
            handles.push_back(handle);
    }
    return handles;
}

// Lets a child inherit its own standard handles and no other handle of this program. Qt starts a
// child with every inheritable handle, and makes both ends of the pipe between two children
// inheritable: the tool, started before its feeder, would hold the end the feeder writes to, and
// never see the end of its input.
class StandardHandlesOnly {
public:
    StandardHandlesOnly() = default;
    Q_DISABLE_COPY_MOVE(StandardHandlesOnly)
    ~StandardHandlesOnly() { release(); }

    // Rewrites a start to pass the list, which lives until the next start. Should the list not
    // be made, the start goes on as Qt made it.
    void apply(QProcess::CreateProcessArguments *arguments) {
        release();
        m_handles = standardHandles(*arguments->startupInfo);
        if (m_handles.empty()) {
            arguments->inheritHandles = false;
            return;
        }
        SIZE_T size = 0;
        InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
        m_list.resize(size);
        auto *list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(m_list.data());
        if (!InitializeProcThreadAttributeList(list, 1, 0, &size))
            return;
        m_startup.lpAttributeList = list;
        if (!UpdateProcThreadAttribute(list, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, m_handles.data(),
                                       m_handles.size() * sizeof(HANDLE), nullptr, nullptr))
            return;
        m_startup.StartupInfo = *arguments->startupInfo;
        m_startup.StartupInfo.cb = sizeof m_startup;
        arguments->startupInfo = &m_startup.StartupInfo;
        arguments->flags |= EXTENDED_STARTUPINFO_PRESENT;
    }

private:
    void release() {
        if (m_startup.lpAttributeList)
            DeleteProcThreadAttributeList(m_startup.lpAttributeList);
        m_startup = {};
    }

    std::vector<HANDLE> m_handles;
    std::vector<char> m_list;
    STARTUPINFOEXW m_startup{};
};

} // namespace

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

QString gainerFileName() {
    return QStringLiteral("wvgain.exe");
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

QStringDecoder toolOutputDecoder(const QString &program) {
    // WavPack's tools write their messages, file names included, as UTF-8 into a pipe; only a
    // console gets them in its own code page. flac.exe writes them through the C runtime, in the
    // ANSI code page, which drops whatever that code page cannot hold.
    const bool flac =
        QFileInfo(program).fileName().compare(flacFileName(), Qt::CaseInsensitive) == 0;
    return QStringDecoder(flac ? QStringDecoder::System : QStringDecoder::Utf8);
}

std::optional<QString> decodeText(const QByteArray &bytes, const QByteArray &encoding) {
    // Qt decodes only Unicode and Latin-1 here, without ICU; Windows' own code pages do the rest.
    QStringDecoder decoder(encoding.constData());
    if (decoder.isValid()) {
        QString text = decoder.decode(bytes);
        return decoder.hasError() ? std::nullopt : std::optional(text);
    }
    static const std::pair<const char *, UINT> codePages[] = {
        {"SHIFT_JIS", 932},     {"EUC-JP", 20932},      {"GB18030", 54936},
        {"BIG5", 950},          {"EUC-KR", 949},        {"UHC", 949},
        {"WINDOWS-1250", 1250}, {"WINDOWS-1251", 1251}, {"WINDOWS-1252", 1252},
        {"WINDOWS-1253", 1253}, {"WINDOWS-1254", 1254}, {"WINDOWS-1255", 1255},
        {"WINDOWS-1256", 1256}, {"WINDOWS-1257", 1257}, {"WINDOWS-1258", 1258},
        {"ISO-8859-2", 28592},  {"ISO-8859-5", 28595},  {"ISO-8859-7", 28597},
        {"ISO-8859-15", 28605}, {"KOI8-R", 20866},      {"KOI8-U", 21866},
        {"IBM866", 866},        {"TIS-620", 874},       {"WINDOWS-874", 874},
    };
    const auto page = std::find_if(std::begin(codePages), std::end(codePages), [&](const auto &p) {
        return encoding.compare(p.first, Qt::CaseInsensitive) == 0;
    });
    if (page == std::end(codePages))
        return std::nullopt;
    if (bytes.isEmpty())
        return QString();
    const int size = MultiByteToWideChar(page->second, MB_ERR_INVALID_CHARS, bytes.constData(),
                                         int(bytes.size()), nullptr, 0);
    if (size <= 0)
        return std::nullopt;
    std::wstring text(size_t(size), L'\0');
    MultiByteToWideChar(page->second, MB_ERR_INVALID_CHARS, bytes.constData(), int(bytes.size()),
                        text.data(), size);
    return QString::fromStdWString(text);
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

void prepareChild(QProcess &process, ChildRole) {
    // A console of its own, without a window, which a break can address alone. No new process
    // group: that would start the tool with Ctrl-C turned off. Should this program die, the tool
    // runs to its end and leaves a whole file.
    process.setCreateProcessArgumentsModifier([inherited = std::make_shared<StandardHandlesOnly>()](
                                                  QProcess::CreateProcessArguments *arguments) {
        arguments->flags |= CREATE_NO_WINDOW;
        inherited->apply(arguments);
    });
}

bool diedOfClosedPipe(int) {
    // A write into a closed pipe fails with an error the child reports itself.
    return false;
}

bool isRunning(qint64 pid) {
    const HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, DWORD(pid));
    if (!process)
        return false;
    const bool running = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
    CloseHandle(process);
    return running;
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
