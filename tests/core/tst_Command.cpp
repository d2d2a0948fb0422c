// What the log shows of a command: the command a user would type, as they could paste it into
// the console, whatever wrapper runs it; pasted, it does what runs.
#include "ChildProcess.h"
#include "Command.h"
#include "Platform.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "TestSupport.h"

class TestCommand : public QObject {
    Q_OBJECT
private slots:
    void displayText_data();
    void displayText();
    void pastedPipelineDoesWhatRuns();
};

// Each row pairs a command with the exact text expected, so quotes appear only round the words
// that need them.
void TestCommand::displayText_data() {
    QTest::addColumn<Command>("command");
    QTest::addColumn<QString>("shown");

    const Command encoder{QStringLiteral("/usr/bin/flac"),
                          {"-s", "-8", "-o", "/music/b.flac", "-"}};
    QTest::newRow("plain words") << Command{QStringLiteral("/usr/bin/wavpack"),
                                            {"-y", "-m", "/music/a.wav"}}
                                 << "/usr/bin/wavpack -y -m /music/a.wav";
    // A single quote cannot stand inside single quotes, so the word is closed, an escaped quote
    // added and the word reopened: it's becomes 'it'\''s'. Title=AC/DC and the lone dash need no
    // quotes.
    QTest::newRow("quoted words") << Command{QStringLiteral("/opt/my tools/flac"),
                                             {"-o", QStringLiteral("/music/it's.flac"),
                                              "Title=AC/DC", "-"}}
                                  << "'/opt/my tools/flac' -o '/music/it'\\''s.flac' Title=AC/DC -";
    // Unquoted, these words would redirect or pipe when pasted instead of reaching the program as
    // arguments.
    QTest::newRow("operators as words")
        << Command{QStringLiteral("prog"), {"<", "|", "a>b"}} << "prog '<' '|' 'a>b'";
    QTest::newRow("input file") << Command{QStringLiteral("/usr/bin/flac"),
                                           {"-d", "-c", "-s", "-"},
                                           QStringLiteral("/music/md5違い.flac")}
                                << "/usr/bin/flac -d -c -s - < '/music/md5違い.flac'";
    QTest::newRow("the wrapper's words left out")
        << Platform::removingOutputOnBreak(encoder, QStringLiteral("/music/b.flac"))
        << "/usr/bin/flac -s -8 -o /music/b.flac -";
    // The input file must survive the wrapping and is shown last, after the inner command's own
    // words.
    QTest::newRow("wrapped, with an input file")
        << Platform::removingOutputOnBreak(
               Command{encoder.program, encoder.arguments, QStringLiteral("/music/a b.wav")},
               QStringLiteral("/music/b.flac"))
        << "/usr/bin/flac -s -8 -o /music/b.flac - < '/music/a b.wav'";
}

void TestCommand::displayText() {
    QFETCH(Command, command);
    QFETCH(QString, shown);
    QCOMPARE(command.displayText(), shown);
}

// Runs the same two commands twice, once through ChildProcess and once as shown text given to a
// shell, and expects the same lines from both.
void TestCommand::pastedPipelineDoesWhatRuns() {
    QTemporaryDir dir;
    // The blank and the quote make the shell run fail unless the displayed redirection is quoted
    // properly.
    const QString input = dir.filePath(QStringLiteral("in put's.txt"));
    TestSupport::writeFile(input, "one\ntwo\n");
    const Command feeder{QStringLiteral("/bin/sed"), {QStringLiteral("s/^/fed /")}, input};
    const Command tool = Platform::removingOutputOnBreak(
        {QStringLiteral("/bin/sed"), {QStringLiteral("s/$/ read/")}}, dir.filePath("out"));
    // Makes sure the tool really is wrapped; otherwise the comparison below would say nothing
    // about leaving the wrapper out.
    QCOMPARE(tool.program, QStringLiteral("/bin/sh"));

    ChildProcess process;
    QStringList lines;
    bool ended = false;
    connect(&process, &ChildProcess::read, this, [&](const QString &line, bool finished) {
        // Unfinished reports may repeat a line as it grows, so only finished ones are collected.
        if (finished)
            lines << line;
    });
    connect(&process, &ChildProcess::terminated, this, [&] { ended = true; });
    process.setCommand(tool, feeder);
    QString error;
    QVERIFY2(process.run(&error), qPrintable(error));
    QVERIFY(TestSupport::waitUntil([&] { return ended; }));
    // The feeder puts "fed " in front and the tool " read" behind: "one" becomes "fed one", then
    // "fed one read".
    QCOMPARE(lines, QStringList({"fed one read", "fed two read"}));

    QProcess shell;
    // In the text the feeder comes first, whereas setCommand() takes the tool first.
    shell.start(QStringLiteral("/bin/sh"),
                {QStringLiteral("-c"), feeder.displayText() + " | " + tool.displayText()});
    QVERIFY(shell.waitForFinished());
    // The output ends with a line end, so the split leaves an empty last part, which is skipped.
    QCOMPARE(QString::fromUtf8(shell.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts),
             lines);
}

QTEST_GUILESS_MAIN(TestCommand)
#include "tst_Command.moc"
