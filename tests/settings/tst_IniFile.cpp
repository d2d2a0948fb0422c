/*
 * Pins down how IniFile parses, looks up, changes and saves values, by running it on small files
 * in a temporary folder. The tests for integers, flags and strings come in pairs: a method ending
 * in _data fills a table, and Qt Test runs the test of the same name once for each row. Integer
 * and flag rows supply one raw value for a fixed section and key, while string rows supply a whole
 * file. The last tests write values, save, and compare the bytes on disk, so a line that gets
 * lost, moved or reformatted shows up.
 */
#include "IniFile.h"
#include "TestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <limits>

// Every value is read from a real file written with the given content.
class TestIniFile : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // The counter is static, so it goes on counting over rows and tests: 1.ini, 2.ini and so on.
    // No row can see content that an earlier row left behind.
    QString fileWith(const QByteArray &content) {
        static int count = 0;
        const QString path = m_dir.filePath(QStringLiteral("%1.ini").arg(++count));
        QFile file(path);
        // write() returns the number of bytes taken, or -1, so the comparison catches a short
        // write as well as an error. qFatal ends the whole run; the QVERIFY family normally leaves
        // through a plain return, which does not fit a function that returns a string.
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            qFatal("cannot write %s", qPrintable(path));
        // The QFile closes as it goes out of scope, which flushes its buffer before the caller
        // opens the path.
        return path;
    }

    // The bytes go in right after the equals sign without any quoting, so a row decides itself
    // about blanks and quotes.
    QString fileWithValue(const QByteArray &rawValue) {
        return fileWith("[Main]\nValue=" + rawValue + "\n");
    }

private slots:
    // The accepted form is an optional sign followed by decimal digits, or by hex digits after $,
    // x, 0x or 0X. Anything else, and any number outside 32 signed bits, gives the fallback.
    void integers_data() {
        QTest::addColumn<QByteArray>("raw");
        QTest::addColumn<int>("expected");
        // Has to equal the 42 that integers() passes as the default. No row expects 42 as a parsed
        // number, so that result can only mean the fallback.
        const int fallback = 42;
        QTest::newRow("decimal") << QByteArray("600") << 600;
        QTest::newRow("minus") << QByteArray("-12") << -12;
        QTest::newRow("plus") << QByteArray("+7") << 7;
        QTest::newRow("quoted") << QByteArray("\"600\"") << 600;
        // The quotes protect the two spaces from trimming, so the number reader itself has to skip
        // them. It does so only in front: the row with a trailing space in quotes falls back.
        QTest::newRow("leading spaces in quotes") << QByteArray("\"  15\"") << 15;
        QTest::newRow("blanks around the value") << QByteArray(" \t 15 \t") << 15;
        QTest::newRow("dollar hex") << QByteArray("$1F") << 31;
        QTest::newRow("0x hex") << QByteArray("0x1f") << 31;
        QTest::newRow("0X hex") << QByteArray("0X1F") << 31;
        QTest::newRow("x hex") << QByteArray("x1F") << 31;
        // The sign stands before the prefix: $10 is 16, negated to -16.
        QTest::newRow("negative hex") << QByteArray("-$10") << -16;
        QTest::newRow("largest") << QByteArray("2147483647") << std::numeric_limits<int>::max();
        // Its magnitude is one more than the largest int, so reading the digits into an int first
        // and negating afterwards would refuse this valid value.
        QTest::newRow("smallest") << QByteArray("-2147483648") << std::numeric_limits<int>::min();
        QTest::newRow("above range") << QByteArray("2147483648") << fallback;
        QTest::newRow("below range") << QByteArray("-2147483649") << fallback;
        // 4294967295 fits 32 unsigned bits and must not wrap round to -1.
        QTest::newRow("hex above range") << QByteArray("$FFFFFFFF") << fallback;
        // Too large even for 64 bits, so an overflow in a wider intermediate type would be noticed
        // as well.
        QTest::newRow("far above range") << QByteArray("99999999999999999999") << fallback;
        QTest::newRow("trailing space in quotes") << QByteArray("\"12 \"") << fallback;
        QTest::newRow("inner space") << QByteArray("1 2") << fallback;
        QTest::newRow("empty") << QByteArray("") << fallback;
        QTest::newRow("empty quotes") << QByteArray("\"\"") << fallback;
        QTest::newRow("garbage") << QByteArray("abc") << fallback;
        QTest::newRow("trailing letter") << QByteArray("12a") << fallback;
        QTest::newRow("decimal point") << QByteArray("1.5") << fallback;
        QTest::newRow("two signs") << QByteArray("--1") << fallback;
        QTest::newRow("sign alone") << QByteArray("+") << fallback;
        QTest::newRow("dollar alone") << QByteArray("$") << fallback;
        QTest::newRow("0x alone") << QByteArray("0x") << fallback;
        QTest::newRow("hex digit without prefix") << QByteArray("1F") << fallback;
        // QChar::isDigit() accepts these characters, so a reader built on it would return 12 here.
        QTest::newRow("full-width digits") << QByteArray("１２") << fallback;
    }

    void integers() {
        QFETCH(QByteArray, raw);
        QFETCH(int, expected);
        const IniFile ini(fileWithValue(raw));
        QCOMPARE(ini.readInteger(QStringLiteral("Main"), QStringLiteral("Value"), 42), expected);
    }

    // A flag is read as an integer: zero is false, any other number true, and text that is no
    // integer gives the fallback. Each numeric row has a fallback opposite to its expected result,
    // so it cannot pass by falling back.
    void booleans_data() {
        QTest::addColumn<QByteArray>("raw");
        QTest::addColumn<bool>("fallback");
        QTest::addColumn<bool>("expected");
        QTest::newRow("1") << QByteArray("1") << false << true;
        QTest::newRow("0") << QByteArray("0") << true << false;
        QTest::newRow("other number") << QByteArray("2") << false << true;
        QTest::newRow("negative") << QByteArray("-1") << false << true;
        QTest::newRow("hex zero") << QByteArray("$0") << true << false;
        QTest::newRow("word, default true") << QByteArray("yes") << true << true;
        QTest::newRow("word, default false") << QByteArray("true") << false << false;
        QTest::newRow("empty") << QByteArray("") << true << true;
    }

    void booleans() {
        QFETCH(QByteArray, raw);
        QFETCH(bool, fallback);
        QFETCH(bool, expected);
        const IniFile ini(fileWithValue(raw));
        QCOMPARE(ini.readBool(QStringLiteral("Main"), QStringLiteral("Value"), fallback), expected);
    }

    void strings_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        // Must match the default that strings() passes. Expecting an empty string instead tells a
        // key with an empty value from a missing key.
        const QString fallback = QStringLiteral("default");
        // The key comes last so that most rows can omit it; the row itself is still filled in
        // column order.
        const auto row = [](const char *tag, const QByteArray &content, const QString &expected,
                            const QString &key = QStringLiteral("Value")) {
            QTest::newRow(tag) << content << key << expected;
        };
        row("quoted spaces", "[Main]\nValue=\"  a b  \"\n", QStringLiteral("  a b  "));
        row("blanks trimmed", "[Main]\nValue = \t plain text \t\n", QStringLiteral("plain text"));
        row("empty value", "[Main]\nValue=\n", QString());
        row("empty quotes", "[Main]\nValue=\"\"\n", QString());
        row("one pair removed only", "[Main]\nValue=\"\"x\"\"\n", QStringLiteral("\"x\""));
        // A single character is both first and last, so a pair needs a length of at least two.
        row("lone quote", "[Main]\nValue=\"\n", QStringLiteral("\""));
        row("opening quote only", "[Main]\nValue=\"half\n", QStringLiteral("\"half"));
        row("semicolon inside", "[Main]\nValue=a;b\n", QStringLiteral("a;b"));
        row("Japanese", "[Main]\nValue=\"出力 フォルダ\"\n", QStringLiteral("出力 フォルダ"));
        row("CRLF lines", "[Main]\r\nValue=\"x \"\r\n", QStringLiteral("x "));
        row("byte order mark", "\xEF\xBB\xBF[Main]\nValue=v\n", QStringLiteral("v"));
        // Only a mark at the very start of the file is dropped. After the equals sign the same
        // bytes are part of the value, and are not trimmed as a blank either.
        row("U+FEFF beginning a value", "[Main]\nValue=\xEF\xBB\xBFv\n",
            QChar(0xFEFF) + QStringLiteral("v"));
        row("lone CR lines", "[Other]\rValue=other\r[Main]\rValue=\"x \"\r", QStringLiteral("x "));
        row("mixed line ends", "[Other]\r\nValue=other\r[Main]\nValue=x\r\n", QStringLiteral("x"));
        row("2047 characters", "[Main]\nValue=" + QByteArray(2047, 'a') + "\n",
            QString(2047, u'a'));
        row("cut at 2047 characters", "[Main]\nValue=" + QByteArray(3000, 'a') + "\n",
            QString(2047, u'a'));
        // The text between the quotes has 2048 characters: 2046 times a, then b and c. Unquoting
        // first and cutting to 2047 loses only the c; cutting first would lose the closing quote
        // and leave the opening one in the value.
        row("cut after the quotes are removed",
            "[Main]\nValue=\"" + QByteArray(2046, 'a') + "bc\"\n", QString(2046, u'a') + u'b');
        row("section and key in other case", "[mAIN]\nVALUE=found\n", QStringLiteral("found"));
        row("section name in blanks", "[ Main ]\nValue=found\n", QStringLiteral("found"));
        row("first duplicate key wins", "[Main]\nValue=first\nvalue=second\n",
            QStringLiteral("first"));
        row("first duplicate section wins", "[Main]\nValue=first\n[main]\nValue=second\n",
            QStringLiteral("first"));
        row("key of another section", "[Other]\nValue=other\n[Main]\n", fallback);
        row("key in a comment", "[Main]\n; Value=comment\n", fallback);
        row("key before any section", "Value=loose\n[Main]\n", fallback);
        // The file has É and the lookup é. A Unicode comparison that ignores case would match
        // them; here only ASCII letters are folded.
        row("no case folding beyond ASCII", "[Main]\nValuÉ=x\n", fallback, QStringLiteral("Valué"));
        row("missing key", "[Main]\nOther=1\n", fallback);
    }

    void strings() {
        QFETCH(QByteArray, content);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        const IniFile ini(fileWith(content));
        QCOMPARE(ini.readString(QStringLiteral("Main"), key, QStringLiteral("default")), expected);
    }

    // Untouched lines keep their own ends, new ones end like the first line, a byte-order mark
    // stays; a file only read and saved comes back byte for byte.
    void lineEndsAndMarkKept_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QByteArray>("written");
        const QByteArray bom("\xEF\xBB\xBF");
        QTest::newRow("LF") << QByteArray("[Main]\nHeight=1\n; note\n")
                            << QByteArray("[Main]\nHeight=600\nWidth=7\n; note\n[New]\nFlag=1\n");
        QTest::newRow("CRLF") << QByteArray("[Main]\r\nHeight=1\r\n; note\r\n")
                              << QByteArray("[Main]\r\nHeight=600\r\nWidth=7\r\n; note\r\n"
                                            "[New]\r\nFlag=1\r\n");
        QTest::newRow("lone CR") << QByteArray("[Main]\rHeight=1\r; note\r")
                                 << QByteArray(
                                        "[Main]\rHeight=600\rWidth=7\r; note\r[New]\rFlag=1\r");
        QTest::newRow("byte-order mark, CRLF")
            << bom + "[Main]\r\nHeight=1\r\n; note\r\n"
            << bom + "[Main]\r\nHeight=600\r\nWidth=7\r\n; note\r\n[New]\r\nFlag=1\r\n";
        QTest::newRow("byte-order mark, LF")
            << bom + "[Main]\nHeight=1\n; note\n"
            << bom + "[Main]\nHeight=600\nWidth=7\n; note\n[New]\nFlag=1\n";
        // The first line ends in CRLF, so the added lines do too, while the changed Height line
        // keeps its LF.
        QTest::newRow("mixed, each line keeps its own")
            << QByteArray("[Main]\r\nHeight=1\n; note\r\r\n")
            << QByteArray("[Main]\r\nHeight=600\nWidth=7\r\n; note\r\r\n[New]\r\nFlag=1\r\n");
        // Height gets an end only because lines now follow it.
        QTest::newRow("no end after the last line")
            << QByteArray("[Main]\r\nHeight=1")
            << QByteArray("[Main]\r\nHeight=600\r\nWidth=7\r\n[New]\r\nFlag=1\r\n");
        // With no first line to copy an end from, new lines get LF.
        QTest::newRow("byte-order mark only")
            << bom << bom + "[Main]\nHeight=600\nWidth=7\n[New]\nFlag=1\n";
    }

    void lineEndsAndMarkKept() {
        QFETCH(QByteArray, content);
        QFETCH(QByteArray, written);
        const QString path = fileWith(content);

        // Has to come before the writes, while the file still holds the row's content. An empty
        // optional means that saving succeeded.
        QCOMPARE(IniFile(path).save(), std::nullopt);
        QCOMPARE(TestSupport::fileContents(path), content);

        IniFile ini(path);
        // The row with only a byte-order mark has no such key to read.
        if (content.contains("Height"))
            QCOMPARE(ini.readInteger(QStringLiteral("Main"), QStringLiteral("Height"), 0), 1);
        // The three writes cover a changed key, a new key in an existing section, and a new
        // section.
        ini.writeInteger(QStringLiteral("Main"), QStringLiteral("Height"), 600);
        ini.writeInteger(QStringLiteral("Main"), QStringLiteral("Width"), 7);
        ini.writeBool(QStringLiteral("New"), QStringLiteral("Flag"), true);
        QCOMPARE(ini.save(), std::nullopt);
        QCOMPARE(TestSupport::fileContents(path), written);
    }

    void writingKeepsTheRestOfTheFile() {
        const QString path = fileWith("; Settings of a friend\n"
                                      "\n"
                                      "[Tools]\n"
                                      "; which encoder\n"
                                      "Encoder = lame  \n"
                                      "not a key line\n"
                                      "\n"
                                      "[main]\n"
                                      "  height = 1\n"
                                      "Unknown=kept\n"
                                      "; about the next section\n"
                                      "[Columns]\n"
                                      "Width0=5\n"
                                      "; last words\n");
        IniFile ini(path);
        // Matches "[main]" and "  height = 1" regardless of case. The line is rewritten with the
        // file's spelling of the key but without its blanks: height=600.
        ini.writeInteger(QStringLiteral("Main"), QStringLiteral("Height"), 600);
        // A new key goes after the last key of its section, here Unknown, and so stays ahead of
        // the comment that belongs to the next section.
        ini.writeString(QStringLiteral("Main"), QStringLiteral("Edit1.Text"),
                        QStringLiteral(" 日本 "));
        ini.writeBool(QStringLiteral("New"), QStringLiteral("Flag"), true);
        // The line feed is written as a space; kept as it is, it would turn "b=c" into a key of
        // its own.
        ini.writeString(QStringLiteral("New"), QStringLiteral("Text"), QStringLiteral("a\nb=c"));
        QCOMPARE(ini.save(), std::nullopt);

        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("; Settings of a friend\n"
                                            "\n"
                                            "[Tools]\n"
                                            "; which encoder\n"
                                            "Encoder = lame  \n"
                                            "not a key line\n"
                                            "\n"
                                            "[main]\n"
                                            "height=600\n"
                                            "Unknown=kept\n"
                                            "Edit1.Text=\" 日本 \"\n"
                                            "; about the next section\n"
                                            "[Columns]\n"
                                            "Width0=5\n"
                                            "; last words\n"
                                            "[New]\n"
                                            "Flag=1\n"
                                            "Text=\"a b=c\"\n"));
    }
};

// Runs without a display, on a QCoreApplication. The moc include below is needed because the
// Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_IniFile.moc"
