// A path's parts: its folder and name, its extension in lower case, and another extension in its
// place.
#include "Paths.h"

#include <QTest>

// Runs one path at a time through splitting, reading the extension and replacing it, and compares
// the results with the columns of its data row. The rows differ in where the dots and slashes
// stand, since those decide each part.
class TestPaths : public QObject {
    Q_OBJECT
private slots:
    void pathParts_data();
    void pathParts();
};

void TestPaths::pathParts_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("asExe");
    QTest::newRow("ordinary") << "/m/Song.WAV"
                              << "/m/"
                              << "Song.WAV"
                              << ".wav"
                              << "/m/Song.exe";
    // The dot in the folder must not count as the start of an extension; with none in the name,
    // the new one is appended.
    QTest::newRow("no dot") << "/m.d/song"
                            << "/m.d/"
                            << "song"
                            << ""
                            << "/m.d/song.exe";
    // A leading dot does start an extension, so replacing it leaves nothing before .exe.
    QTest::newRow("hidden") << "/m/.wav"
                            << "/m/"
                            << ".wav"
                            << ".wav"
                            << "/m/.exe";
    // The last dot decides.
    QTest::newRow("no folder") << "a.b.wv"
                               << ""
                               << "a.b.wv"
                               << ".wv"
                               << "a.b.exe";
    // W and V are lowered but Ä is kept: lower-casing covers ASCII letters only.
    QTest::newRow("non-ASCII upper case stays") << "/m/a.WÄV"
                                                << "/m/"
                                                << "a.WÄV"
                                                << ".wÄv"
                                                << "/m/a.exe";
}

void TestPaths::pathParts() {
    QFETCH(QString, path);
    const SplitPath parts = splitPath(path);
    QTEST(parts.folder, "folder");
    QTEST(parts.name, "name");
    QTEST(lowerCaseExtension(path), "extension");
    QTEST(replaceExtension(path, QStringLiteral(".exe")), "asExe");
}

QTEST_GUILESS_MAIN(TestPaths)
#include "tst_Paths.moc"
