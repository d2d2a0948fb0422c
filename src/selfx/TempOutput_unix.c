#include "TempOutput.h"

#include "SelfxError.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

// Not every C library (older musl) names the flag or wraps renameat2.
#ifndef RENAME_NOREPLACE
#define RENAME_NOREPLACE (1 << 0)
#endif

// What the signal handler removes; a fixed buffer because the handler may not allocate.
static char g_pendingPath[PATH_MAX];
static volatile sig_atomic_t g_pending = 0;
static const char *g_target;
static int g_fd = -1;

static const int CleanedSignals[] = {SIGINT, SIGTERM, SIGHUP};
enum { CleanedSignalCount = sizeof CleanedSignals / sizeof CleanedSignals[0] };

static void removePendingAndDie(int number) {
    if (g_pending)
        unlink(g_pendingPath);
    signal(number, SIG_DFL);
    raise(number);
}

// Keeps the handler away while the pending path changes hands.
static sigset_t blockSignals(void) {
    sigset_t blocked, previous;
    sigemptyset(&blocked);
    for (int i = 0; i < CleanedSignalCount; ++i)
        sigaddset(&blocked, CleanedSignals[i]);
    sigprocmask(SIG_BLOCK, &blocked, &previous);
    return previous;
}

static void restoreSignals(sigset_t previous) {
    sigprocmask(SIG_SETMASK, &previous, NULL);
}

static mode_t currentUmask(void) {
    const mode_t mask = umask(0);
    umask(mask);
    return mask;
}

// Gives the file at from the name to, unless to exists; false when it does.
static bool renameWithoutReplacing(const char *from, const char *to) {
    if (syscall(SYS_renameat2, AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0)
        return true;
    if (errno == EEXIST)
        return false;
    if (errno != EINVAL && errno != ENOSYS)
        failSystem("cannot create %s", to);
    // The kernel or the file system cannot rename that way; a second name given by link() never
    // replaces either. Ended between the two steps, both names hold the whole file.
    if (link(from, to) != 0) {
        if (errno == EEXIST)
            return false;
        failSystem("cannot create %s", to);
    }
    unlink(from);
    return true;
}

static void discardPending(void) {
    const sigset_t previous = blockSignals();
    if (g_pending)
        unlink(g_pendingPath);
    g_pending = 0;
    restoreSignals(previous);
}

int createTempOutput(const char *target) {
    // Not the target's name plus a suffix: a name near the length limit would exceed it.
    const char *slash = strrchr(target, '/');
    const int folderLength = slash ? (int)(slash - target + 1) : 0;
    if ((size_t)snprintf(g_pendingPath, sizeof g_pendingPath, "%.*swvselfx.XXXXXX", folderLength,
                         target) >= sizeof g_pendingPath)
        fail("cannot create %s: the name is too long", target);
    g_target = target;

    const sigset_t previous = blockSignals();
    g_fd = mkstemp(g_pendingPath);
    if (g_fd < 0)
        failSystem("cannot create %s", target);
    g_pending = 1;

    struct sigaction action = {0};
    action.sa_handler = removePendingAndDie;
    sigemptyset(&action.sa_mask);
    for (int i = 0; i < CleanedSignalCount; ++i)
        sigaction(CleanedSignals[i], &action, NULL);
    atexit(discardPending);
    restoreSignals(previous);
    return g_fd;
}

bool commitTempOutput(bool replace) {
    // mkstemp makes the file private; the result should look like any file the user creates.
    if (fchmod(g_fd, 0666 & ~currentUmask()) != 0)
        failSystem("cannot write %s", g_target);
    const int fd = g_fd;
    g_fd = -1;
    if (close(fd) != 0)
        failSystem("cannot write %s", g_target);
    const sigset_t previous = blockSignals();
    if (replace) {
        if (rename(g_pendingPath, g_target) != 0)
            failSystem("cannot create %s", g_target);
    } else if (!renameWithoutReplacing(g_pendingPath, g_target)) {
        restoreSignals(previous);
        return false;
    }
    g_pending = 0;
    restoreSignals(previous);
    return true;
}
