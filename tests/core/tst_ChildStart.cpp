// What a child starts with here, whatever this program's own state: a process group of its own,
// so that a break reaches it and nothing else of ours; SIGINT at its default even where this
// program ignores it; SIGPIPE ignored by a tool and at its default for a feeder; no descriptor of
// this program's but its standard ones, not even one this program holds without close-on-exec.
// And that a start copies nothing of this program (no fork), so that it costs the window's large
// process no more than a small one.
#include "ChildProcess.h"

#include <QDir>
#include <QTest>

#include "TestSupport.h"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <pthread.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::atomic<int> g_forks{0};

void countFork() {
    ++g_forks;
}

// The child of this process whose command line is exactly words; 0 when none runs.
pid_t childRunning(const QStringList &words) {
    const QByteArray commandLine = QFile::encodeName(words.join(QChar(0))) + '\0';
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString &entry : entries) {
        bool isPid = false;
        const pid_t pid = entry.toInt(&isPid);
        if (!isPid)
            continue;
        const QByteArray stat = TestSupport::fileContents(QStringLiteral("/proc/%1/stat").arg(pid));
        // "pid (name) state ppid …": the name may hold blanks and parentheses.
        const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(") ") + 2).split(' ');
        if (fields.size() > 1 && fields[1].toInt() == ::getpid() &&
            TestSupport::fileContents(QStringLiteral("/proc/%1/cmdline").arg(pid)) == commandLine)
            return pid;
    }
    return 0;
}

// A field of the process's /proc stat line, counted from its state (field 3) as 0.
int statField(pid_t pid, int index) {
    const QByteArray stat = TestSupport::fileContents(QStringLiteral("/proc/%1/stat").arg(pid));
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(") ") + 2).split(' ');
    return fields.size() > index ? fields[index].toInt() : -1000;
}

pid_t processGroup(pid_t pid) {
    return statField(pid, 2);
}

int niceness(pid_t pid) {
    return statField(pid, 16);
}

// The signals the process ignores, as the system reports them (bit n - 1 for signal n).
quint64 ignoredSignals(pid_t pid) {
    const QList<QByteArray> lines =
        TestSupport::fileContents(QStringLiteral("/proc/%1/status").arg(pid)).split('\n');
    for (const QByteArray &line : lines) {
        if (line.startsWith("SigIgn:"))
            return line.mid(7).trimmed().toULongLong(nullptr, 16);
    }
    return ~quint64(0);
}

bool ignores(pid_t pid, int signal) {
    return ignoredSignals(pid) & (quint64(1) << (signal - 1));
}

QStringList openDescriptors(pid_t pid) {
    QStringList fds = QDir(QStringLiteral("/proc/%1/fd").arg(pid))
                          .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    std::sort(fds.begin(), fds.end(),
              [](const QString &a, const QString &b) { return a.toInt() < b.toInt(); });
    return fds;
}

// This program's disposition of a signal, set for the scope and then restored.
class Disposition {
public:
    Disposition(int signal, void (*handler)(int)) : m_signal(signal) {
        struct sigaction action = {};
        action.sa_handler = handler;
        ::sigaction(signal, &action, &m_previous);
    }
    Q_DISABLE_COPY_MOVE(Disposition)
    ~Disposition() { ::sigaction(m_signal, &m_previous, nullptr); }

private:
    int m_signal;
    struct sigaction m_previous = {};
};

bool ignoredHere(int signal) {
    struct sigaction action = {};
    ::sigaction(signal, nullptr, &action);
    return action.sa_handler == SIG_IGN;
}

const QString Sleep = QStringLiteral("/bin/sleep");

} // namespace

class TestChildStart : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QCOMPARE(::pthread_atfork(countFork, nullptr, nullptr), 0); }
    void childStartsAsAToolNeeds_data();
    void childStartsAsAToolNeeds();
    void startCopiesNothingOfThisProgram();
};

void TestChildStart::childStartsAsAToolNeeds_data() {
    QTest::addColumn<bool>("fed");
    QTest::addColumn<bool>("examineFeeder");
    QTest::addColumn<bool>("ignoresClosedPipe");
    QTest::newRow("a tool alone") << false << false << true;
    QTest::newRow("a fed tool") << true << false << true;
    QTest::newRow("its feeder") << true << true << false;
}

void TestChildStart::childStartsAsAToolNeeds() {
    QFETCH(bool, fed);
    QFETCH(bool, examineFeeder);
    QFETCH(bool, ignoresClosedPipe);
    // As where this program was started in the background.
    const Disposition background(SIGINT, SIG_IGN);
    // As one this program was given by whoever started it, or a library opened.
    const int stray = ::open("/dev/null", O_RDONLY);
    QVERIFY(stray > 2);

    const QStringList tool = {Sleep, QStringLiteral("1000")};
    const QStringList feeder = {Sleep, QStringLiteral("1001")};
    ChildProcess process;
    process.setCommand({Sleep, {tool[1]}},
                       fed ? std::optional(Command{Sleep, {feeder[1]}}) : std::nullopt);
    QString error;
    const bool started = process.run(&error);
    ::close(stray);
    QVERIFY2(started, qPrintable(error));
    int ends = 0;
    connect(&process, &ChildProcess::terminated, this, [&] { ++ends; });

    const pid_t pid = childRunning(examineFeeder ? feeder : tool);
    QVERIFY(pid > 0);
    QCOMPARE(processGroup(pid), pid);
    // A step behind this program, which then gets a core for the next start however busy the
    // tools keep them.
    QCOMPARE(niceness(pid), niceness(::getpid()) + 1);
    QVERIFY(!ignores(pid, SIGINT));
    QCOMPARE(ignores(pid, SIGPIPE), ignoresClosedPipe);
    QCOMPARE(openDescriptors(pid),
             (QStringList{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")}));
    // The child's own dispositions are its own, though it shares this program's memory until
    // its start is complete.
    QVERIFY(ignoredHere(SIGINT));

    QVERIFY(process.closeApplication(&error));
    QVERIFY(TestSupport::waitUntil([&] { return ends == 1; }));
}

void TestChildStart::startCopiesNothingOfThisProgram() {
    const int before = g_forks;
    ChildProcess process;
    int ends = 0;
    connect(&process, &ChildProcess::terminated, this, [&] { ++ends; });
    process.setCommand({QStringLiteral("/bin/true"), {}}, Command{QStringLiteral("/bin/true"), {}});
    QString error;
    QVERIFY2(process.run(&error), qPrintable(error));
    QVERIFY(TestSupport::waitUntil([&] { return ends == 1; }));
    QCOMPARE(g_forks.load(), before);

    // A fork of this program's own is counted: a start that forked would have been.
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    QVERIFY(child > 0);
    QCOMPARE(::waitpid(child, nullptr, 0), child);
    QCOMPARE(g_forks.load(), before + 1);
}

QTEST_GUILESS_MAIN(TestChildStart)
#include "tst_ChildStart.moc"
