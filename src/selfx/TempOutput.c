/*
 * Writes output under a temporary name beside the target and renames it into place once complete.
 * createTempOutput opens the file and installs the signal and exit cleanup; commitTempOutput must
 * follow once writing is done. Both share one pending path, so one output can be in progress at a
 * time.
 */
#include "TempOutput.h"

#include "SelfxError.h"

#include <limits.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

// What the signal handler removes; a fixed buffer because the handler may not allocate.
static char g_pendingPath[PATH_MAX];
// Nonzero while g_pendingPath names a file to remove; a type the handler can read in one piece.
static volatile sig_atomic_t g_pending = 0;
static const char *g_target;
static int g_fd = -1;

static const int CleanedSignals[] = {SIGINT, SIGTERM, SIGHUP};
enum { CleanedSignalCount = sizeof CleanedSignals / sizeof CleanedSignals[0] };

static void removePendingAndDie(int number) {
    if (g_pending)
        unlink(g_pendingPath);
    // With the default action back, the raised signal ends the process once the handler returns,
    // so the parent sees death by signal.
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

// The mask can only be read by setting it, hence the second call.
static mode_t currentUmask(void) {
    const mode_t mask = umask(0);
    umask(mask);
    return mask;
}

static void discardPending(void) {
    const sigset_t previous = blockSignals();
    if (g_pending)
        unlink(g_pendingPath);
    g_pending = 0;
    restoreSignals(previous);
}

int createTempOutput(const char *target) {
    // The returned length excludes the terminator: with a 4096-byte buffer, a 4088-byte target
    // gives 4095 and just fits.
    if ((size_t)snprintf(g_pendingPath, sizeof g_pendingPath, "%s.XXXXXX", target) >=
        sizeof g_pendingPath)
        fail("cannot create %s: the name is too long", target);
    g_target = target;

    // A signal arriving between creating the file and installing the handler waits, then finds the
    // handler ready.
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

void commitTempOutput(void) {
    // mkstemp makes the file private; the result should look like any file the user creates.
    if (fchmod(g_fd, 0666 & ~currentUmask()) != 0)
        failSystem("cannot write %s", g_target);
    const int fd = g_fd;
    g_fd = -1;
    if (close(fd) != 0)
        failSystem("cannot write %s", g_target);
    const sigset_t previous = blockSignals();
    if (rename(g_pendingPath, g_target) != 0)
        failSystem("cannot create %s", g_target);
    // Cleared only after the rename, so a failed one leaves the file to the exit cleanup.
    g_pending = 0;
    restoreSignals(previous);
}
