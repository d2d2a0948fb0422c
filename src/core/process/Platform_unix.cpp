#include "Platform.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSocketNotifier>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <iterator>
#include <signal.h>
#include <string_view>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const int EndRequestSignals[] = {SIGTERM, SIGHUP, SIGINT};
constexpr int EndRequestSignalCount = int(std::size(EndRequestSignals));
struct sigaction g_previousDispositions[EndRequestSignalCount];

// The self-pipe: the handler only writes a byte, the event loop does the rest.
int g_endRequestPipe[2] = {-1, -1};

extern "C" void forwardEndRequest(int) {
    const int savedErrno = errno;
    const char byte = 0;
    // A full pipe already holds a request: a failed write loses nothing.
    (void)!::write(g_endRequestPipe[1], &byte, 1);
    errno = savedErrno;
}

void setDisposition(int signal, void (*handler)(int)) {
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(signal, &action, nullptr);
}

} // namespace

namespace Platform {

char **programArguments(int &, char **argv) {
    return argv;
}

QString argumentText(const char *argument) {
    return QFile::decodeName(argument);
}

bool isPathDelimiter(QChar c) {
    return c == QLatin1Char('/');
}

QChar pathDelimiter() {
    return QLatin1Char('/');
}

QString compressorFileName() {
    return QStringLiteral("wavpack");
}

QString unpackerFileName() {
    return QStringLiteral("wvunpack");
}

QString selfExtractorStubFileName() {
    return QStringLiteral("wvselfx");
}

QString flacFileName() {
    return QStringLiteral("flac");
}

QString gainerFileName() {
    return QStringLiteral("wvgain");
}

Qt::CaseSensitivity fileNameCaseSensitivity() {
    return Qt::CaseSensitive;
}

std::optional<Command> selfExtractorCommand(const QString &stub, const QString &compressed,
                                            const QString &target, bool replace) {
    // The paths arrive as $1 $2 $3 and are never part of the script. The executable is built
    // under a short temporary name in the target's folder, so that a target name near the length
    // limit still works, and renamed onto it only when complete; a break (SIGINT to the group)
    // or any failure removes the temporary file. "=rwx" gives the permissions of any new
    // executable under the umask (mktemp's are private). Without replacing, the complete file
    // gets the target's name by link(), which never replaces; where the file system has no
    // links, by mv -n, which renames without replacing (RENAME_NOREPLACE) and leaves the
    // temporary file when the target was there.
    static const QString script =
        QStringLiteral("case $3 in */*) d=${3%/*}/ ;; *) d= ;; esac\n"
                       "t=$(mktemp -- \"${d}sorvane.XXXXXX\") || exit 1\n"
                       "trap 'rm -f -- \"$t\"; exit 130' INT TERM HUP\n"
                       "if cat -- \"$1\" \"$2\" > \"$t\" && chmod =rwx -- \"$t\"; then\n"
                       "  if [ \"$4\" = replace ]; then\n"
                       "    mv -f -- \"$t\" \"$3\" && exit 0\n"
                       "  elif ln -T -- \"$t\" \"$3\" 2>/dev/null ||\n"
                       "    { [ ! -e \"$3\" ] && [ ! -L \"$3\" ] && mv -n -T -- \"$t\" \"$3\" && [ "
                       "! -e \"$t\" ]; }; then\n"
                       "    rm -f -- \"$t\"\n"
                       "    exit 0\n"
                       "  elif [ -e \"$3\" ] || [ -L \"$3\" ]; then\n"
                       "    printf '%s already exists.\\n' \"$3\" >&2\n"
                       "  fi\n"
                       "fi\n"
                       "rm -f -- \"$t\"\n"
                       "exit 1\n");
    return Command{QStringLiteral("/bin/sh"),
                   {QStringLiteral("-c"), script, QStringLiteral("sh"), stub, compressed, target,
                    replace ? QStringLiteral("replace") : QStringLiteral("keep")}};
}

Command removingOutputOnBreak(const Command &tool, const QString &output) {
    // The break (SIGINT to the group) and the request this program's death sends reach the
    // shell, which ends the tool and removes its output. The tool runs in the background, where
    // it ignores SIGINT, so that it cannot end before the shell has heard of the break; its
    // standard input is passed on explicitly, since a background command's would be /dev/null.
    static const QString script =
        QStringLiteral("out=$1; shift; pid=\n"
                       "trap '[ -n \"$pid\" ] && kill -TERM \"$pid\" 2>/dev/null; wait; "
                       "rm -f -- \"$out\"; exit 130' INT TERM HUP\n"
                       "exec 3<&0\n"
                       "\"$@\" <&3 3<&- &\n"
                       "pid=$!\n"
                       "wait \"$pid\"\n");
    Command wrapper{QStringLiteral("/bin/sh"),
                    {QStringLiteral("-c"), script, QStringLiteral("sh"), output},
                    tool.inputFile};
    wrapper.wrapperWords = 1 + wrapper.arguments.size();
    wrapper.arguments << tool.program << tool.arguments;
    return wrapper;
}

QStringDecoder toolOutputDecoder(const QString &) {
    // The tools write file names as the bytes they are named by, in the locale's encoding.
    return QStringDecoder(QStringDecoder::System);
}

std::optional<QString> decodeText(const QByteArray &bytes, const QByteArray &encoding) {
    // Qt decodes every encoding ICU knows here.
    QStringDecoder decoder(encoding.constData());
    if (!decoder.isValid())
        return std::nullopt;
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

QString fileNamePatterns(const QString &extension) {
    // Names are case-sensitive here while the extension test is not, so A.WAV must show too.
    return QStringLiteral("*%1 *%2").arg(extension, extension.toUpper());
}

QString anyFileNamePattern() {
    // "*.*" would hide names without a dot.
    return QStringLiteral("*");
}

QString displayWord(const QString &word) {
    // POSIX shell quoting: plain words stay as they are, anything else goes in single quotes,
    // where only the single quote itself needs a way out.
    const auto plain = [](QChar c) {
        return (c.unicode() < 128 && c.isLetterOrNumber()) ||
               std::u16string_view(u"-_./,:=+@%").find(c.unicode()) != std::u16string_view::npos;
    };
    if (!word.isEmpty() && std::all_of(word.begin(), word.end(), plain))
        return word;
    QString quoted = word;
    quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

QString forcedEndDescription(int code) {
    const char *name = ::sigabbrev_np(code);
    return name ? QCoreApplication::translate("Platform", "シグナル %1 (SIG%2) で終了")
                      .arg(code)
                      .arg(QLatin1String(name))
                : QCoreApplication::translate("Platform", "シグナル %1 で終了").arg(code);
}

void prepareChild(QProcess &process, ChildRole role) {
    const pid_t parent = ::getpid();
    const bool feeder = role == ChildRole::Feeder;
    // Qt 6.4 starts every child, modifier or not, with clone(CLONE_VM | CLONE_VFORK) where the
    // kernel has pidfds: the child shares this program's memory until its exec, so a start copies
    // nothing and costs a large window what it costs a small program (bench_launch), and neither
    // a wrapper program nor a launcher would save anything. A Qt that forks for a modifier (later
    // ones do, unless told UnixProcessFlag::UseVFork) would copy it; tst_ChildStart tells.
    // So this runs on a small stack of Qt's, in memory this program goes on using: async-signal-
    // safe calls only, and nothing written but its own variables. The descriptors and the signal
    // dispositions it changes are the child's own.
    process.setChildProcessModifier([parent, feeder] {
        // A group of its own, so that a break reaches the tool and whatever it started, and
        // nothing else of ours.
        ::setpgid(0, 0);
        // Qt opens its own with close-on-exec, but not every library does, nor did whoever
        // started this program. Marked rather than closed: Qt's report of a failed exec goes
        // through one of them. A kernel older than 5.11 cannot, and the child keeps them.
        ::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
        // SIGINT may be ignored where this program was started in the background, and the tool
        // would then never see a break. A write to the output pipe of a front end that has died
        // must fail rather than kill the tool before it has removed its partial output. A feeder
        // writes no file: its tool's end kills it, which tells that end from a failure of its own.
        setDisposition(SIGINT, SIG_DFL);
        setDisposition(SIGPIPE, feeder ? SIG_DFL : SIG_IGN);
        // Killed or crashed, this program can no longer break the child: the system does it.
        // A parent that died before the request was set would never send it. The system sends
        // it when the thread that started the child ends: the main thread, which ends last.
        ::prctl(PR_SET_PDEATHSIG, SIGINT);
        if (::getppid() != parent)
            ::_exit(1);
        // One step behind this program: with as many tools as cores, the thread that starts
        // the next one when one ends would otherwise wait for a core (a batch of short files
        // took 1.5 times as long as the same tools started from as many threads).
        ::setpriority(PRIO_PROCESS, 0, ::getpriority(PRIO_PROCESS, 0) + 1);
    });
}

bool diedOfClosedPipe(int code) {
    return code == SIGPIPE;
}

bool isRunning(qint64 pid) {
    // WNOWAIT leaves an ended child to Qt, which may have waited for it already (ECHILD).
    siginfo_t info{};
    return pid > 0 && ::waitid(P_PID, id_t(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid == 0;
}

bool sendBreak(qint64 pid) {
    return pid > 0 && ::kill(-pid_t(pid), SIGINT) == 0;
}

void watchEndRequests(QObject *context, std::function<void()> onRequest) {
    if (::pipe2(g_endRequestPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        qWarning("cannot watch for requests to end: %s", qPrintable(qt_error_string()));
        return;
    }
    auto *notifier = new QSocketNotifier(g_endRequestPipe[0], QSocketNotifier::Read, context);
    QObject::connect(notifier, &QSocketNotifier::activated, context, [onRequest] {
        char bytes[16];
        while (::read(g_endRequestPipe[0], bytes, sizeof bytes) > 0) {
        }
        onRequest();
    });
    for (int i = 0; i < EndRequestSignalCount; ++i) {
        ::sigaction(EndRequestSignals[i], nullptr, &g_previousDispositions[i]);
        // A request ignored from the start (nohup, a background job) stays ignored.
        if (g_previousDispositions[i].sa_handler != SIG_IGN)
            setDisposition(EndRequestSignals[i], forwardEndRequest);
    }
    // Without anyone to handle them, the requests act as they did before.
    QObject::connect(notifier, &QObject::destroyed, [] {
        for (int i = 0; i < EndRequestSignalCount; ++i)
            ::sigaction(EndRequestSignals[i], &g_previousDispositions[i], nullptr);
    });
}

} // namespace Platform
