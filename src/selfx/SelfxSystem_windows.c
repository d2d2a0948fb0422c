/*
 * Keeps UTF-8 on the program's side and UTF-16 on the side of Windows, converting at each call.
 * Paths go through widePath, and names from Windows come back through utf8Text; both give
 * allocated text that the caller frees. Console output is converted separately, because a failure
 * there cannot be reported through fail, which itself writes with writeError.
 */
#include "SelfxSystem.h"

#include "SelfxError.h"
#include "SelfxWindows.h"

#include <errno.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <windows.h>

// The first call measures, the second fills. The length -1 includes the terminator: "é.wv" is 5
// wide units and becomes 6 bytes.
static char *utf8Text(const wchar_t *wide) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide, -1, NULL, 0, NULL, NULL);
    char *text = size > 0 ? malloc((size_t)size) : NULL;
    if (!text || WideCharToMultiByte(CP_UTF8, 0, wide, -1, text, size, NULL, NULL) != size)
        fail("cannot convert a name to UTF-8");
    return text;
}

// Malformed UTF-8 is refused, since replacement characters would name a different file.
wchar_t *widePath(const char *utf8) {
    const int size = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8, -1, NULL, 0);
    wchar_t *wide = size > 0 ? malloc((size_t)size * sizeof *wide) : NULL;
    if (!wide || MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8, -1, wide, size) != size)
        fail("cannot convert %s to a Windows path", utf8);
    return wide;
}

// Lets failSystem, which reads errno, describe a failed Windows call. Call it directly after the
// failure, before another call replaces the last error; codes not listed become EIO.
void errnoFromLastError(void) {
    switch (GetLastError()) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
        errno = ENOENT;
        break;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        errno = EACCES;
        break;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        errno = EEXIST;
        break;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        errno = ENOSPC;
        break;
    case ERROR_FILENAME_EXCED_RANGE:
        errno = ENAMETOOLONG;
        break;
    case ERROR_WRITE_PROTECT:
        errno = EROFS;
        break;
    default:
        errno = EIO;
        break;
    }
}

char **programArguments(int *argc, char **argv) {
    (void)argv;
    // Sets argc to the count of the wide arguments, which the loop below relies on.
    wchar_t **wide = CommandLineToArgvW(GetCommandLineW(), argc);
    if (!wide)
        fail("cannot read the command line");
    // One entry more for the closing NULL, as argv has.
    char **arguments = malloc(((size_t)*argc + 1) * sizeof *arguments);
    if (!arguments)
        fail("out of memory");
    for (int i = 0; i < *argc; ++i)
        arguments[i] = utf8Text(wide[i]);
    arguments[*argc] = NULL;
    // The array and its strings are one block, so a single call frees them after the conversion.
    LocalFree(wide);
    return arguments;
}

void findProgramFile(char path[SelfxPathMax]) {
    wchar_t wide[32768];
    const DWORD length = GetModuleFileNameW(NULL, wide, sizeof wide / sizeof *wide);
    // A path that does not fit is cut and the buffer's size returned, so a length equal to the
    // size is a failure too.
    if (length == 0 || length >= sizeof wide / sizeof *wide) {
        errnoFromLastError();
        failSystem("cannot find the program file");
    }
    char *text = utf8Text(wide);
    // Checked again in bytes, as one wide unit can take up to three in UTF-8.
    if (strlen(text) >= SelfxPathMax)
        fail("the program's path is too long");
    strcpy(path, text);
    free(text);
}

bool isPathSeparator(char c) {
    // The colon counts because in "C:song.wv" the folder part is "C:".
    return c == '\\' || c == '/' || c == ':';
}

char pathSeparator(void) {
    return '\\';
}

FILE *openForReading(const char *path) {
    wchar_t *wide = widePath(path);
    // Binary mode keeps the C runtime from translating line ends and from taking Ctrl+Z for the
    // end of the file.
    FILE *file = _wfopen(wide, L"rb");
    free(wide);
    return file;
}

static DWORD attributes(const char *path) {
    wchar_t *wide = widePath(path);
    const DWORD found = GetFileAttributesW(wide);
    free(wide);
    return found;
}

bool isDirectory(const char *path) {
    const DWORD found = attributes(path);
    // The failure value has all bits set, so without the first test a missing path would pass as a
    // folder.
    return found != INVALID_FILE_ATTRIBUTES && (found & FILE_ATTRIBUTE_DIRECTORY);
}

bool exists(const char *path) {
    return attributes(path) != INVALID_FILE_ATTRIBUTES;
}

double secondsNow(void) {
    LARGE_INTEGER now, frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    // Ticks divided by ticks per second: 25000000 at a frequency of 10000000 is 2.5 seconds.
    return (double)now.QuadPart / (double)frequency.QuadPart;
}

void writeError(const char *text) {
    const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
    DWORD mode;
    // This succeeds for console handles only, which makes it the test for a pipe or file.
    if (!GetConsoleMode(error, &mode)) {
        // The C runtime buffers stderr into a pipe or file; progress has to show as it comes.
        fputs(text, stderr);
        fflush(stderr);
        return;
    }
    // Without MB_ERR_INVALID_CHARS malformed bytes become replacement characters, so a message
    // with a broken name is still shown.
    const int size = MultiByteToWideChar(CP_UTF8, 0, text, -1, NULL, 0);
    wchar_t *wide = size > 0 ? malloc((size_t)size * sizeof *wide) : NULL;
    if (!wide || MultiByteToWideChar(CP_UTF8, 0, text, -1, wide, size) != size) {
        free(wide);
        fputs(text, stderr);
        return;
    }
    // WriteConsoleW bypasses the C runtime's buffer; flushing first keeps earlier text in front.
    fflush(stderr);
    DWORD written;
    // size counts the terminator, which is not to be shown.
    WriteConsoleW(error, wide, (DWORD)(size - 1), &written, NULL);
    free(wide);
}

static void waitForKey(void) {
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    // Keys pressed while it ran would close the window before anyone has read it.
    FlushConsoleInputBuffer(input);
    writeError("Press any key to close this window.\n");
    INPUT_RECORD record;
    DWORD count;
    // Key releases, mouse and window events are passed over; a failed read ends the wait.
    while (ReadConsoleInputW(input, &record, 1, &count) && count == 1)
        if (record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown)
            return;
}

void holdConsoleAtEnd(void) {
    // Alone on a console with a window and reading from it: Explorer opened the window for this
    // program, and closes it with the program's end. From a prompt the prompt shares the
    // console; Sorvane runs the stub on a console without a window and reads it through pipes.
    DWORD processes[2];
    DWORD mode;
    // The call returns the number of processes even when the array is too small, so two entries
    // are enough to tell one from more. exit runs its handlers in reverse order, so registering
    // this one first makes it wait after the others have finished.
    if (GetConsoleProcessList(processes, 2) == 1 && GetConsoleWindow() &&
        GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode))
        atexit(waitForKey);
}
