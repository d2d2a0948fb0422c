#include "Terminal.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include <io.h>
#include <windows.h>

namespace {

QPointer<QObject> g_breakContext;
std::function<void()> g_onBreak;

HANDLE handleOf(FILE *stream) {
    return reinterpret_cast<HANDLE>(::_get_osfhandle(::_fileno(stream)));
}

// Runs on a thread of the system's own: the request is handed to the event loop, and the
// program goes on rather than ending. A closed console window ends the program once this
// returns, so that request waits a little for the tools to be broken off.
BOOL WINAPI onConsoleControl(DWORD event) {
    if (g_breakContext)
        QMetaObject::invokeMethod(g_breakContext.data(), g_onBreak, Qt::QueuedConnection);
    if (event == CTRL_CLOSE_EVENT)
        ::Sleep(2000);
    return TRUE;
}

} // namespace

namespace Terminal {

bool isTerminal(FILE *stream) {
    DWORD mode = 0;
    return ::GetConsoleMode(handleOf(stream), &mode) != 0;
}

void write(FILE *stream, const QString &text) {
    // A console takes the text as it is, whatever its code page; a pipe or file gets UTF-8.
    std::fflush(stream);
    const HANDLE handle = handleOf(stream);
    DWORD mode = 0;
    if (::GetConsoleMode(handle, &mode)) {
        DWORD written = 0;
        ::WriteConsoleW(handle, reinterpret_cast<const wchar_t *>(text.utf16()), DWORD(text.size()),
                        &written, nullptr);
        return;
    }
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

void watchBreakRequests(QObject *context, std::function<void()> onRequest) {
    g_breakContext = context;
    g_onBreak = std::move(onRequest);
    ::SetConsoleCtrlHandler(onConsoleControl, TRUE);
}

} // namespace Terminal
