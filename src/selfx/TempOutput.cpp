/*
 * Holds an output file under a temporary name until commit() renames it onto the target. The
 * constructor creates the file and installs the signal handler; the destructor discards whatever
 * was not committed. A nonempty m_tempPath marks the object's uncommitted file, while g_pending
 * and g_pendingPath tell the handler the same.
 */
#include "TempOutput.h"

#include "SelfxError.h"

#include <climits>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// What the signal handler removes; a fixed buffer because the handler may not allocate.
char g_pendingPath[PATH_MAX];
volatile std::sig_atomic_t g_pending = 0;

const int CleanedSignals[] = {SIGINT, SIGTERM, SIGHUP};

extern "C" void removePendingAndDie(int signal) {
    if (g_pending)
        ::unlink(g_pendingPath);
    // The raised signal stays blocked until this handler returns, then the default action ends the
    // process.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// Keeps the handler away while the pending path changes hands.
class SignalsBlocked {
public:
    // Saves the caller's mask for the destructor, which restores it even when an exception leaves
    // the scope.
    SignalsBlocked() {
        sigset_t blocked;
        sigemptyset(&blocked);
        for (int signal : CleanedSignals)
            sigaddset(&blocked, signal);
        sigprocmask(SIG_BLOCK, &blocked, &m_previous);
    }
    ~SignalsBlocked() { sigprocmask(SIG_SETMASK, &m_previous, nullptr); }

private:
    sigset_t m_previous;
};

// For example, a mask of 022 turns the 0666 in commit() into 0644.
mode_t currentUmask() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

} // namespace

TempOutput::TempOutput(const std::string &target) : m_target(target) {
    std::vector<char> pattern(target.begin(), target.end());
    for (char c : std::string(".XXXXXX"))
        pattern.push_back(c);
    pattern.push_back('\0');
    // The size counts the terminator, so a pattern exactly filling the buffer is accepted.
    if (pattern.size() > sizeof g_pendingPath)
        throw SelfxError("cannot create " + target + ": the name is too long");

    SignalsBlocked blocked;
    m_fd = ::mkstemp(pattern.data());
    if (m_fd < 0)
        throwSystemError("cannot create " + target);
    m_tempPath = pattern.data();
    // mkstemp has replaced the X's by now, so the handler gets the real name, complete before
    // g_pending is set.
    std::memcpy(g_pendingPath, pattern.data(), pattern.size());
    g_pending = 1;

    struct sigaction action = {};
    action.sa_handler = removePendingAndDie;
    sigemptyset(&action.sa_mask);
    for (int signal : CleanedSignals)
        sigaction(signal, &action, nullptr);
}

TempOutput::~TempOutput() {
    if (!m_tempPath.empty())
        discard();
}

void TempOutput::commit() {
    // mkstemp makes the file private; the result should look like any file the user creates.
    if (::fchmod(m_fd, 0666 & ~currentUmask()) != 0)
        throwSystemError("cannot write " + m_target);
    const int fd = m_fd;
    // Forgotten before closing, so that discard() does not close the descriptor again if close
    // fails.
    m_fd = -1;
    if (::close(fd) != 0)
        throwSystemError("cannot write " + m_target);
    SignalsBlocked blocked;
    if (::rename(m_tempPath.c_str(), m_target.c_str()) != 0)
        throwSystemError("cannot create " + m_target);
    // Reached only after a successful rename; otherwise m_tempPath stays set and the destructor
    // removes the file.
    g_pending = 0;
    m_tempPath.clear();
}

void TempOutput::discard() {
    SignalsBlocked blocked;
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    ::unlink(m_tempPath.c_str());
    m_tempPath.clear();
    g_pending = 0;
}
