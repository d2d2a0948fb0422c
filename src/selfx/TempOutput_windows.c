#include "TempOutput.h"

#include "SelfxError.h"
#include "SelfxWindows.h"

#include <fcntl.h>
#include <io.h>
#include <stdlib.h>
#include <wchar.h>
#include <windows.h>

// What the console control handler removes. The handler runs on a thread of its own, so the
// pending path changes hands under the lock.
static CRITICAL_SECTION g_lock;
static wchar_t *g_pendingPath;
static wchar_t *g_target;
static const char *g_targetText;
static int g_fd = -1;

static void discardPending(void) {
    EnterCriticalSection(&g_lock);
    if (g_pendingPath) {
        if (g_fd >= 0)
            _close(g_fd);
        g_fd = -1;
        DeleteFileW(g_pendingPath);
        free(g_pendingPath);
        g_pendingPath = NULL;
    }
    LeaveCriticalSection(&g_lock);
}

// Ctrl-C, Ctrl-Break, a closed console window, the end of the session: the partial output goes,
// and the program ends as the system's own handling would end it, with STATUS_CONTROL_C_EXIT
// (Wine's own handling ends it with 0, which would read as success). The lock stays held, so
// that the main thread cannot commit in between.
static BOOL WINAPI removePendingAndDie(DWORD event) {
    (void)event;
    EnterCriticalSection(&g_lock);
    if (g_pendingPath) {
        if (g_fd >= 0)
            _close(g_fd);
        DeleteFileW(g_pendingPath);
    }
    ExitProcess((UINT)STATUS_CONTROL_C_EXIT);
}

static void failLastError(const char *target) {
    errnoFromLastError();
    failSystem("cannot create %s", target);
}

int createTempOutput(const char *target) {
    InitializeCriticalSection(&g_lock);
    g_targetText = target;
    g_target = widePath(target);
    // Not the target's name plus a suffix: a name near the length limit would exceed it.
    const size_t length = wcslen(g_target);
    size_t folderLength = length;
    while (folderLength > 0 && !wcschr(L"\\/:", g_target[folderLength - 1]))
        --folderLength;
    wchar_t *folder = malloc((folderLength + 2) * sizeof *folder);
    wchar_t *pending = malloc((folderLength + MAX_PATH + 1) * sizeof *pending);
    if (!folder || !pending)
        fail("out of memory");
    if (folderLength == 0)
        wcscpy(folder, L".");
    else
        wcsncpy(folder, g_target, folderLength), folder[folderLength] = L'\0';

    EnterCriticalSection(&g_lock);
    // Before the file exists, so that no moment is without the handler; a break meanwhile
    // waits for the lock.
    SetConsoleCtrlHandler(removePendingAndDie, TRUE);
    atexit(discardPending);
    // Makes an empty file of a name of its own in the folder.
    if (GetTempFileNameW(folder, L"wvx", 0, pending) == 0)
        failLastError(target);
    g_pendingPath = pending;
    free(folder);
    // Others may read it and remove it meanwhile, as on other systems.
    const HANDLE file =
        CreateFileW(pending, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    NULL, TRUNCATE_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE)
        failLastError(target);
    g_fd = _open_osfhandle((intptr_t)file, _O_WRONLY | _O_BINARY);
    if (g_fd < 0)
        failSystem("cannot create %s", target);
    LeaveCriticalSection(&g_lock);
    return g_fd;
}

bool commitTempOutput(bool replace) {
    EnterCriticalSection(&g_lock);
    const int fd = g_fd;
    g_fd = -1;
    if (_close(fd) != 0)
        failSystem("cannot write %s", g_targetText);
    // Without replacing, a target that has appeared meanwhile stays as it is.
    if (!MoveFileExW(g_pendingPath, g_target, replace ? MOVEFILE_REPLACE_EXISTING : 0)) {
        const DWORD error = GetLastError();
        LeaveCriticalSection(&g_lock);
        if (!replace && (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS))
            return false;
        SetLastError(error);
        failLastError(g_targetText);
    }
    free(g_pendingPath);
    g_pendingPath = NULL;
    LeaveCriticalSection(&g_lock);
    return true;
}
