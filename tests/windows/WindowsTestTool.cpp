// A console program for the Windows tests, where no real tool can be made to do it:
//   args FILE WORD...   writes each WORD, as the C runtime read it, in UTF-8 followed by a NUL
//   wait FILE           says "waiting" once it answers Ctrl-C, then waits until FILE exists (exit
//                       code 0); Ctrl-C ends the wait with exit code 3, as a tool's cleanup does
//   emit N              writes N bytes to its standard output; exit code 4 when a write fails
//   read N              reads N bytes of its standard input, or up to its end, and says how many
//   screen PID TEXT     waits up to a minute until the console of process PID shows TEXT (exit
//                       code 0), else exit code 5
//   key PID             types a key (Enter) into the console of process PID (exit code 0), else
//                       exit code 5
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

namespace {

volatile LONG g_broken = 0;

BOOL WINAPI onBreak(DWORD event) {
    if (event != CTRL_C_EVENT)
        return FALSE;
    InterlockedExchange(&g_broken, 1);
    return TRUE;
}

// Opens a console buffer of process pid's console ("CONIN$" or "CONOUT$"); the tool, which may
// have been given a console of its own, leaves that one first.
HANDLE openConsoleOf(const wchar_t *pid, const wchar_t *buffer) {
    FreeConsole();
    if (!AttachConsole(DWORD(std::wcstoul(pid, nullptr, 10))))
        return INVALID_HANDLE_VALUE;
    return CreateFileW(buffer, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                       nullptr, OPEN_EXISTING, 0, nullptr);
}

bool consoleShows(const wchar_t *pid, const wchar_t *text) {
    const HANDLE screen = openConsoleOf(pid, L"CONOUT$");
    CONSOLE_SCREEN_BUFFER_INFO info;
    bool shown = false;
    if (screen != INVALID_HANDLE_VALUE && GetConsoleScreenBufferInfo(screen, &info)) {
        std::wstring characters(size_t(info.dwSize.X) * size_t(info.dwSize.Y), L' ');
        DWORD read = 0;
        shown = ReadConsoleOutputCharacterW(screen, characters.data(), DWORD(characters.size()),
                                            COORD{0, 0}, &read) &&
                characters.find(text) != std::wstring::npos;
    }
    if (screen != INVALID_HANDLE_VALUE)
        CloseHandle(screen);
    FreeConsole();
    return shown;
}

bool typeKey(const wchar_t *pid) {
    const HANDLE input = openConsoleOf(pid, L"CONIN$");
    if (input == INVALID_HANDLE_VALUE)
        return false;
    INPUT_RECORD press[2] = {};
    for (INPUT_RECORD &record : press) {
        record.EventType = KEY_EVENT;
        record.Event.KeyEvent.wRepeatCount = 1;
        record.Event.KeyEvent.wVirtualKeyCode = VK_RETURN;
        record.Event.KeyEvent.uChar.UnicodeChar = L'\r';
    }
    press[0].Event.KeyEvent.bKeyDown = TRUE;
    DWORD written = 0;
    const bool typed = WriteConsoleInputW(input, press, 2, &written) && written == 2;
    CloseHandle(input);
    FreeConsole();
    return typed;
}

std::string utf8(const wchar_t *text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string bytes(size_t(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, bytes.data(), size, nullptr, nullptr);
    return bytes; // with its NUL
}

} // namespace

int wmain(int argc, wchar_t **argv) {
    const std::wstring verb = argc > 2 ? argv[1] : L"";
    if (verb == L"args") {
        FILE *out = _wfopen(argv[2], L"wb");
        if (!out)
            return 2;
        for (int i = 3; i < argc; ++i) {
            const std::string word = utf8(argv[i]);
            std::fwrite(word.data(), 1, word.size(), out);
        }
        return std::fclose(out) == 0 ? 0 : 2;
    }
    if (verb == L"wait") {
        SetConsoleCtrlHandler(onBreak, TRUE);
        std::fputs("waiting\n", stdout);
        std::fflush(stdout);
        while (GetFileAttributesW(argv[2]) == INVALID_FILE_ATTRIBUTES) {
            if (g_broken)
                return 3;
            Sleep(5);
        }
        return 0;
    }
    if (verb == L"emit") {
        const std::vector<char> block(65536, 'x');
        for (long long left = std::wcstoll(argv[2], nullptr, 10); left > 0;) {
            DWORD written = 0;
            const DWORD size = DWORD(std::min<long long>(left, (long long)block.size()));
            if (!WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), block.data(), size, &written, nullptr))
                return 4;
            left -= written;
        }
        return 0;
    }
    if (verb == L"read") {
        std::vector<char> block(65536);
        const long long wanted = std::wcstoll(argv[2], nullptr, 10);
        long long total = 0;
        DWORD got = 0;
        while (total < wanted &&
               ReadFile(GetStdHandle(STD_INPUT_HANDLE), block.data(),
                        DWORD(std::min<long long>(wanted - total, (long long)block.size())), &got,
                        nullptr) &&
               got > 0)
            total += got;
        std::printf("%lld\n", total);
        return 0;
    }
    if (verb == L"screen") {
        for (int tries = 0; tries < 1200; ++tries) {
            if (argc > 3 && consoleShows(argv[2], argv[3]))
                return 0;
            Sleep(50);
        }
        return 5;
    }
    if (verb == L"key")
        return typeKey(argv[2]) ? 0 : 5;
    std::fputs("usage: windowstesttool args FILE WORD... | wait FILE | emit N | read N | "
               "screen PID TEXT | key PID\n",
               stderr);
    return 2;
}
