// Command lines split and quoted by the Windows C runtime's rules: what is quoted comes back
// unchanged, and typed options split as they would on Windows.
#include "Command.h"
#include "CommandLineSplit.h"

#include <QProcess>
#include <QTest>

// The first pair of functions goes from words to text and back, the second from typed text to
// words. Qt Test runs a function once for each row of its _data partner.
class TestCommandLineSplit : public QObject {
    Q_OBJECT
private slots:
    void quotedWordsComeBackUnchanged_data();
    void quotedWordsComeBackUnchanged();
    void typedOptionsSplitAsOnWindows_data();
    void typedOptionsSplitAsOnWindows();
};

void TestCommandLineSplit::quotedWordsComeBackUnchanged_data() {
    QTest::addColumn<QString>("word");
    // The word doubles as the row name, so each entry has to be different.
    const char *words[] = {"plain",
                           "with space",
                           "say \"hi\"",
                           "back\\slash",
                           "ends\\",
                           "ends\\\\",
                           "\\\"",
                           "$HOME $(id) `id`",
                           "-leading",
                           "日本語 ファイル",
                           "new\nline",
                           "tab\tand\vvt",
                           "",
                           "\"\"",
                           "a\\\\\"b",
                           "it's",
                           "~user #not a comment",
                           "*.wav ?.wv [ab]",
                           "a;b|c&d>e<f",
                           "{x,y} !x %1 ="};
    for (const char *word : words)
        QTest::newRow(word) << QString::fromUtf8(word);
}

void TestCommandLineSplit::quotedWordsComeBackUnchanged() {
    QFETCH(QString, word);
    // The word appears twice, once quoted in any case and once only if needed. The "next" at the
    // end shows whether a badly closed quote swallowed its neighbour.
    const QString line = quoteArgument(QStringLiteral("/bin/prog")) + QLatin1Char(' ') +
                         quoteArgument(word) + QLatin1Char(' ') + quoteArgumentIfNeeded(word) +
                         QStringLiteral(" next");
    QCOMPARE(splitCommandLine(line),
             QStringList({QStringLiteral("/bin/prog"), word, word, QStringLiteral("next")}));

    // A command's display form, pasted into a shell, gives back the words it runs with.
    const Command command{QStringLiteral("/opt/it's my tools/prog"),
                          {word, QStringLiteral("next")}};
    QProcess shell;
    // The shell parses the text as arguments of set, then printf repeats its format for each one
    // and ends it with a zero byte. The line break ends the set command, and "--" keeps set from
    // reading a word as an option.
    shell.start(QStringLiteral("/bin/sh"),
                {QStringLiteral("-c"), QStringLiteral("set -- ") + command.displayText() +
                                           QStringLiteral("\nprintf '%s\\0' \"$@\"")});
    QVERIFY(shell.waitForFinished());
    QStringList words = QString::fromUtf8(shell.readAllStandardOutput()).split(QChar(0));
    // The output ends in a zero byte, so the last piece must be empty. An empty word in the middle
    // stays in the list.
    QCOMPARE(words.takeLast(), QString());
    QCOMPARE(words, QStringList{command.program} + command.arguments);
}

void TestCommandLineSplit::typedOptionsSplitAsOnWindows_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("words");
    // The examples of Microsoft's documentation of argument parsing.
    QTest::newRow("quoted words") << R"("a b c" d e)" << QStringList{"a b c", "d", "e"};
    QTest::newRow("escaped quote") << R"("ab\"c" "\\" d)" << QStringList{"ab\"c", "\\", "d"};
    // Backslashes that no quote follows stay as they are, and quotes within a word join it: d"e
    // f"g is de fg.
    QTest::newRow("literal backslashes")
        << R"(a\\\b d"e f"g h)" << QStringList{"a\\\\\\b", "de fg", "h"};
    // Three backslashes before a quote give one backslash and a plain quote, so no quoting begins.
    QTest::newRow("odd backslashes") << R"(a\\\"b c d)" << QStringList{"a\\\"b", "c", "d"};
    // Four backslashes give two, and the quote then opens, which keeps the blank in "b c".
    QTest::newRow("even backslashes") << R"(a\\\\"b c" d e)" << QStringList{"a\\\\b c", "d", "e"};
    // The doubled quote gives one plain quote and quoting goes on, so the rest of the line belongs
    // to the same word.
    QTest::newRow("doubled quote inside quotes") << R"(a"b"" c d)" << QStringList{"ab\" c d"};
    QTest::newRow("extra options")
        << "-x3  -m\t--pre-quantize=16 " << QStringList{"-x3", "-m", "--pre-quantize=16"};
    // Blanks alone give no word, whereas a quoted empty string gives one empty word.
    QTest::newRow("blank") << "  \t " << QStringList{};
}

void TestCommandLineSplit::typedOptionsSplitAsOnWindows() {
    QFETCH(QString, line);
    QFETCH(QStringList, words);
    QCOMPARE(splitCommandLine(line), words);
}

QTEST_GUILESS_MAIN(TestCommandLineSplit)
#include "tst_CommandLineSplit.moc"
