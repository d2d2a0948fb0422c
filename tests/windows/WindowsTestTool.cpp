// A console program for the Windows tests, where no real tool can be made to do it:
//   args FILE WORD...   writes each WORD, as the C runtime read it, in UTF-8 followed by a NUL
//   wait FILE           says "waiting" once it answers Ctrl-C, then waits until FILE exists (exit
//                       code 0); Ctrl-C ends the wait with exit code 3, as a tool's cleanup does
//   emit N              writes N bytes to its standard output; exit code 4 when a write fails
//   read N              reads N bytes of its standard input, or up to its end, and says how many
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
    std::fputs("usage: windowstesttool args FILE WORD... | wait FILE | emit N | read N\n", stderr);
    return 2;
}
