// SorvaneBreak PID: sends Ctrl-C to the console of process PID, as if typed there, and to nothing
// else. Sorvane starts each tool in a console of its own and breaks it through this helper,
// since it cannot attach to that console itself without being exposed to the event.
#include <windows.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv) {
    char *end = nullptr;
    const unsigned long pid = argc == 2 ? std::strtoul(argv[1], &end, 10) : 0;
    if (pid == 0 || *end != '\0') {
        std::fputs("usage: SorvaneBreak PID\n", stderr);
        return 2;
    }
    // Any console this helper got at its start would get the event too.
    FreeConsole();
    // A tool broken right after its start may not have its console yet; it gets it while it
    // initialises.
    const HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, DWORD(pid));
    bool attached = false;
    for (int tries = 0; !(attached = AttachConsole(DWORD(pid))) && process && tries < 500;
         ++tries) {
        if (WaitForSingleObject(process, 10) != WAIT_TIMEOUT)
            break;
    }
    if (!attached) {
        std::fprintf(stderr, "SorvaneBreak: cannot attach to the console of %lu (error %lu)\n", pid,
                     GetLastError());
        return 1;
    }
    // Ignored here, while the tool and whatever it started get it.
    SetConsoleCtrlHandler(nullptr, TRUE);
    const bool sent = GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0);
    const DWORD error = GetLastError();
    FreeConsole();
    if (!sent)
        std::fprintf(stderr, "SorvaneBreak: cannot send Ctrl-C to %lu (error %lu)\n", pid, error);
    return sent ? 0 : 1;
}
