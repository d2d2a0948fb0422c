/*
 * Starts real programs through ChildProcess and checks what it reports of them: output lines, the
 * end with its exit code, refusals, and the state around each. Where the fake tool is used, a plan
 * file tells it what to print and how to end, and its path travels in an environment variable, so
 * the plan has to be written before run(). The event loop, kept turning by the waits, delivers
 * read and terminated to a Recorder, whose lists the test then compares. Plans and input files
 * share one temporary directory for the life of the test object.
 */
#include "ChildProcess.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "TestSupport.h"

namespace {

// Records what a ChildProcess reports.
struct Recorder {
    // The connected lambdas hold this object's address, so a Recorder must stay where it was
    // built. Connect it before run(), or early reports are missed.
    explicit Recorder(ChildProcess &process) {
        QObject::connect(&process, &ChildProcess::read,
                         [this, &process](const QString &line, bool finished) {
                             lines << line;
                             if (finished)
                                 finishedLines << line;
                             // Sticky: one line reported in another state leaves this false for
                             // good. With no lines at all it stays true.
                             readWhileRunning = readWhileRunning &&
                                                process.state() == ChildProcess::State::Running;
                         });
        QObject::connect(&process, &ChildProcess::terminated, [this, &process](quint32 code) {
            exitCodes << code;
            // The state is taken inside the handler, because a handler may call run() again and
            // needs Ready by then, not some time later.
            readyAtTerminate = process.state() == ChildProcess::State::Ready;
        });
    }
    // The count is of all ends since construction, not of further ones: after one end, the second
    // run is awaited with 2. More ends also satisfy it, so a test that wants exactly one checks
    // the list itself.
    bool waitForEnd(int count = 1) {
        return TestSupport::waitUntil([&] { return exitCodes.size() >= count; });
    }

    QStringList lines;
    QStringList finishedLines;
    QList<quint32> exitCodes;
    bool readWhileRunning = true;
    bool readyAtTerminate = false;
};

// The fake tool run with its output merged, recorded until it ends.
bool runFakeToolToEnd(ChildProcess &process, Recorder &recorder) {
    process.setCommand({TestSupport::fakeToolPath(), {}});
    QString error;
    // A start that failed ends here, without waiting for an end that would not come.
    return process.run(&error) && recorder.waitForEnd();
}

} // namespace

class TestChildProcess : public QObject {
    Q_OBJECT
private slots:
    void init() { QVERIFY(m_dir.isValid()); }
    void readsMergedOutputThenTerminatesOnce();
    void argumentsArriveUnchanged();
    void multiByteCharacterAcrossSlices();
    void standardInputIsAtItsEnd();
    void inputFileIsStandardInput_data();
    void inputFileIsStandardInput();
    void refusesWhatTheStateForbids();
    void missingProgramFailsWithoutTerminate();
    void signalDeathIsNoSuccess();
    void closeRequestInterruptsAndTerminateMayRestart();

private:
    QString plan(const QStringList &lines) {
        // The counter gives plan1, plan2 and so on, so a later plan does not overwrite one that an
        // earlier run was given.
        const QString path = m_dir.filePath(QStringLiteral("plan%1").arg(++m_plans));
        TestSupport::writePlan(path, lines);
        qputenv("SORVANE_FAKE_PLAN", path.toLocal8Bit());
        return path;
    }

    QTemporaryDir m_dir;
    int m_plans = 0;
};

void TestChildProcess::readsMergedOutputThenTerminatesOnce() {
    // The progress text "  5% done..." is 12 characters long and 12 backspaces follow it, so "  6%
    // done..." replaces it exactly and "second," in front survives. The last line has no line end,
    // which tests that the end of the output finishes it.
    plan({"out first\\n", "sleep 50",
          "err second,  5% done...\\b\\b\\b\\b\\b\\b\\b\\b\\b\\b\\b\\b  6% done...", "exit 3"});
    ChildProcess process;
    Recorder recorder(process);
    process.setCommand({TestSupport::fakeToolPath(), {}});
    QString error;
    QVERIFY2(process.run(&error), qPrintable(error));
    QCOMPARE(process.state(), ChildProcess::State::Running);
    QVERIFY(recorder.waitForEnd());
    // qWait() keeps the event loop running, so a late line or a second terminated would still be
    // recorded and fail the comparisons below.
    QTest::qWait(100); // nothing may follow the end
    QCOMPARE(recorder.exitCodes, QList<quint32>{3});
    QVERIFY(recorder.readyAtTerminate);
    QVERIFY(recorder.readWhileRunning);
    QVERIFY(recorder.lines.contains(QStringLiteral("first")));
    QCOMPARE(recorder.lines.last(), QStringLiteral("second,  6% done..."));
    // Each line once, as it stood when it ended; the last one ended with the output.
    QCOMPARE(recorder.finishedLines,
             (QStringList{QStringLiteral("first"), QStringLiteral("second,  6% done...")}));
    QCOMPARE(process.endDescription(), QStringLiteral("終了コード 3"));
}

void TestChildProcess::argumentsArriveUnchanged() {
    const QString argsFile = m_dir.filePath(QStringLiteral("args"));
    plan({QStringLiteral("args ") + argsFile});
    // Each word would change if a shell or a joined command line came between: quotes,
    // backslashes, expansions, a leading dash, a line break, a backslash at the very end.
    const QStringList words = {QStringLiteral("-y"),
                               QStringLiteral("name with \"quotes\" and \\"),
                               QStringLiteral("$(touch x) `id` *"),
                               QStringLiteral("-leading"),
                               QStringLiteral("日本語\nnew line"),
                               QStringLiteral("ends\\")};
    ChildProcess process;
    Recorder recorder(process);
    process.setCommand({TestSupport::fakeToolPath(), words});
    QString error;
    QVERIFY(process.run(&error));
    QVERIFY(recorder.waitForEnd());
    QFile file(argsFile);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QStringList received = QString::fromUtf8(file.readAll()).split(QChar(0));
    // A zero byte follows each argument, the last one too, so the split leaves one empty string at
    // the end that is no argument.
    received.removeLast();
    QCOMPARE(received, words);
}

void TestChildProcess::multiByteCharacterAcrossSlices() {
    // "é" is two bytes in UTF-8; the first slice of 1024 bytes ends between them.
    plan({QStringLiteral("out ") + QString(1023, QLatin1Char('x')) +
          QStringLiteral("é 7% done\\n")});
    ChildProcess process;
    Recorder recorder(process);
    QVERIFY(runFakeToolToEnd(process, recorder));
    QVERIFY(recorder.lines.contains(QString(1023, QLatin1Char('x')) + QStringLiteral("é 7% done")));
    // Unfinished reports are checked as well: half a character decoded too early would show there
    // even if the finished line came out right.
    for (const QString &line : recorder.lines)
        QVERIFY(!line.contains(QChar::ReplacementCharacter));
}

void TestChildProcess::standardInputIsAtItsEnd() {
    // cat copies its standard input: with an open pipe it would wait for ever.
    ChildProcess process;
    Recorder recorder(process);
    process.setCommand({QStringLiteral("/bin/cat"), {}});
    QString error;
    QVERIFY(process.run(&error));
    QVERIFY(recorder.waitForEnd(1));
    // cat ends with 0 once it reads the end of its input, so this also shows that the input was
    // readable and not merely closed.
    QCOMPARE(recorder.exitCodes, QList<quint32>{0});
}

void TestChildProcess::inputFileIsStandardInput_data() {
    QTest::addColumn<bool>("fed");
    QTest::newRow("the tool's") << false;
    QTest::newRow("its feeder's") << true;
}

void TestChildProcess::inputFileIsStandardInput() {
    QFETCH(bool, fed);
    // The blank, the non-ASCII letters and " -x" would break a name that was split into words or
    // badly encoded on its way to open.
    const QString input = m_dir.filePath(QStringLiteral("md5違い -x.flac"));
    TestSupport::writeFile(input, "first\nsecond\n");
    const Command cat{QStringLiteral("/bin/cat"), {}};
    const Command reading{cat.program, {}, input};
    ChildProcess process;
    Recorder recorder(process);
    if (fed)
        process.setCommand(cat, reading);
    else
        process.setCommand(reading);
    QString error;
    QVERIFY2(process.run(&error), qPrintable(error));
    QVERIFY(recorder.waitForEnd());
    // Both rows expect the same: cat adds nothing, so it makes no difference which of the two
    // programs read the file.
    QCOMPARE(recorder.finishedLines, QStringList({"first", "second"}));
    QCOMPARE(recorder.exitCodes, QList<quint32>{0});
}

void TestChildProcess::refusesWhatTheStateForbids() {
    const QString running = QStringLiteral("Cannot perform this operation when process is running");
    // The sleep keeps the first run going while the second run() is tried.
    plan({"sleep 300"});
    ChildProcess process;
    Recorder recorder(process);
    QString error;
    QVERIFY(!process.closeApplication(&error));
    QCOMPARE(error, QStringLiteral("Process is not running"));

    process.setCommand({TestSupport::fakeToolPath(), {}});
    QVERIFY(process.run(&error));
    QVERIFY(!process.run(&error));
    QCOMPARE(error, running);
    QVERIFY(recorder.waitForEnd());
    // The refused run() left the first one alone: it ended once, and no second end was reported.
    QCOMPARE(recorder.exitCodes.size(), 1);

    // A fed program's standard input is its feeder's output.
    const QString input = m_dir.filePath(QStringLiteral("input"));
    TestSupport::writeFile(input, "x\n");
    process.setCommand({QStringLiteral("/bin/cat"), {}, input},
                       Command{QStringLiteral("/bin/cat"), {}});
    // setCommand() takes the contradictory pair without an error; it is run() that refuses it, and
    // the state stays Ready.
    QVERIFY(!process.run(&error));
    QCOMPARE(error, QStringLiteral("A fed program cannot read a file as its input"));
    QCOMPARE(process.state(), ChildProcess::State::Ready);
}

void TestChildProcess::missingProgramFailsWithoutTerminate() {
    ChildProcess process;
    Recorder recorder(process);
    process.setCommand({m_dir.filePath(QStringLiteral("no such tool")), {QStringLiteral("-y")}});
    QString error;
    QVERIFY(!process.run(&error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(process.state(), ChildProcess::State::Ready);
    // Gives a terminated that was merely delayed the time to arrive; a failed start reports
    // through run() alone.
    QTest::qWait(100);
    QVERIFY(recorder.exitCodes.isEmpty());
}

void TestChildProcess::signalDeathIsNoSuccess() {
    plan({"out half\\r 50% done", "signal 9"});
    ChildProcess process;
    Recorder recorder(process);
    QVERIFY(runFakeToolToEnd(process, recorder));
    QVERIFY(recorder.exitCodes.first() != 0);
    QCOMPARE(process.endDescription(), QStringLiteral("シグナル 9 (SIGKILL) で終了"));
}

void TestChildProcess::closeRequestInterruptsAndTerminateMayRestart() {
    plan({"out working\\n", "sleep 20000", "out finished\\n"});
    ChildProcess process;
    Recorder recorder(process);
    process.setCommand({TestSupport::fakeToolPath(), {}});
    // The end handler starts the next run on the same component at once.
    bool restarted = false;
    // Connected after the Recorder's handler, and Qt calls handlers in the order of connection, so
    // the first exit code is recorded before the new run starts.
    connect(&process, &ChildProcess::terminated, this, [&] {
        // Without this the end of the second run would start a third, and so on.
        if (restarted)
            return;
        plan({"exit 0"});
        QString error;
        restarted = process.run(&error);
    });
    QString error;
    QVERIFY(process.run(&error));
    // Waits for the first output so that the close request meets a tool already in its long sleep.
    QVERIFY(TestSupport::waitUntil([&] { return !recorder.lines.isEmpty(); }));
    QVERIFY(process.closeApplication(&error));
    QVERIFY(recorder.waitForEnd(2));
    QVERIFY(!recorder.lines.contains(QStringLiteral("finished")));
    QVERIFY(restarted);
    QVERIFY(recorder.exitCodes[0] != 0);
    QCOMPARE(recorder.exitCodes[1], 0u);
}

QTEST_GUILESS_MAIN(TestChildProcess)
#include "tst_ChildProcess.moc"
