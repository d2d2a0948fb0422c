/*
 * Answers the system questions with POSIX calls and Linux's /proc, passing paths through as the
 * bytes they are.
 */
#include "SelfxSystem.h"

#include "SelfxError.h"

#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

char **programArguments(int *argc, char **argv) {
    (void)argc;
    return argv;
}

void findProgramFile(char path[SelfxPathMax]) {
    // readlink writes no terminator, so one byte is kept back for it.
    const ssize_t length = readlink("/proc/self/exe", path, SelfxPathMax - 1);
    if (length < 0)
        failSystem("cannot find the program file");
    path[length] = '\0';
}

bool isPathSeparator(char c) {
    return c == '/';
}

char pathSeparator(void) {
    return '/';
}

FILE *openForReading(const char *path) {
    return fopen(path, "rb");
}

bool isDirectory(const char *path) {
    struct stat info;
    // stat follows links, so a link to a folder counts as one.
    return stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

bool exists(const char *path) {
    struct stat info;
    // lstat does not follow links: a dangling link still occupies its name.
    return lstat(path, &info) == 0;
}

double secondsNow(void) {
    struct timespec now;
    // Setting the system's date does not make this clock jump; only differences between two
    // readings mean anything.
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (double)now.tv_sec + (double)now.tv_nsec / 1e9;
}

void writeError(const char *text) {
    fputs(text, stderr);
}

void holdConsoleAtEnd(void) {
    // A terminal stays open after its programs have ended.
}
