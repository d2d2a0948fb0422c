// A console program for the Windows tests, where no real tool can be made to do it:
//   args FILE WORD...   writes each WORD, as the C runtime read it, in UTF-8 followed by a NUL
//   wait FILE           says "waiting" once it answers Ctrl-C, then waits until FILE exists (exit
//                       code 0); Ctrl-C ends the wait with exit code 3, as a tool's cleanup does
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

volatile LONG g_broken = 0;

BOOL WINAPI onBreak(DWORD event) {
    if (event != CTRL_C_EVENT)
        return FALSE;
    InterlockedExchange(&g_broken, 1);
    return TRUE;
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
    std::fputs("usage: windowstesttool args FILE WORD... | wait FILE\n", stderr);
    return 2;
}
