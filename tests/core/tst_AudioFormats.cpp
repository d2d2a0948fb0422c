// Every format wavpack reads, through the real tools as a batch runs them.

#include "AudioFiles.h"
#include "BatchFixture.h"

#include <QFile>
#include <QTest>

using TestSupport::fileContents;
using TestSupport::filesIn;

// Qt Test runs the private slots as tests, except init, which it calls before each run, and the
// _data slot, which supplies the rows for the slot it is named after.
class TestAudioFormats : public QObject {
    Q_OBJECT
private slots:
    void init();
    void losslessAndBack_data();
    void losslessAndBack();
    void hybridDsdFailsWithTheToolsReason();

private:
    TestSupport::InputFolder m_folder;
};

void TestAudioFormats::init() {
    QVERIFY(m_folder.renew());
}

void TestAudioFormats::losslessAndBack_data() {
    TestSupport::addAudioFormatRows();
}

void TestAudioFormats::losslessAndBack() {
    QFETCH(QString, name);
    const QString source = TestSupport::writeAudioFormatRow(m_folder.path());
    QVERIFY(!source.isEmpty());
    // Read now, because the source is deleted after packing and its path is filled again only by
    // the unpack.
    const QByteArray original = fileContents(source);
    const QString stem = QFileInfo(source).completeBaseName();

    Batch batch;
    batch.tools = TestSupport::realTools();
    batch.add({source});
    QVERIFY(batch.runToEnd());
    QCOMPARE(batch.statuses(), QStringList{Status::Done});
    // With the source gone, a file found under its name later can only come from wvunpack.
    QVERIFY(QFile::remove(source));
    QCOMPARE(filesIn(m_folder.path()), QStringList{stem + QStringLiteral(".wv")});

    // wvunpack gives the file back in its own format, under its own extension.
    batch.jobs.clear();
    batch.settings.activeTab = UnpackTab;
    batch.add({m_folder.filePath(stem + QStringLiteral(".wv"))});
    QVERIFY(batch.runToEnd());
    QCOMPARE(batch.statuses(), QStringList{Status::Done});
    QStringList restored = {stem + QStringLiteral(".wv"), name};
    // The listings are compared in order, and the original can sort before the .wv, as x.flac does
    // before x.wv, although it is put second above.
    restored.sort();
    QCOMPARE(filesIn(m_folder.path()), restored);
    QVERIFY(fileContents(source) == original);
}

// Packing a DSD file in hybrid mode has to end as Error: the tool's message becomes the tooltip,
// the same message and exit code 1 close the log, and no output is left beside the source.
void TestAudioFormats::hybridDsdFailsWithTheToolsReason() {
    const QString source = m_folder.filePath(QStringLiteral("dsd.dsf"));
    QVERIFY(TestSupport::writeAudioFile(source, 0.5, 2));
    Batch batch;
    batch.tools = TestSupport::realTools();
    batch.settings.activeTab = HybridTab;
    batch.add({source});
    QVERIFY(batch.runToEnd());
    QCOMPARE(batch.statuses(), QStringList{Status::Error});
    const QString reason = source + QStringLiteral(": hybrid mode not available for DSD!");
    QCOMPARE(batch.tooltip(0), reason);
    QVERIFY2(batch.jobs.logText(0).endsWith(QLatin1Char('\n') + reason +
                                            QStringLiteral("\n終了コード 1\n")),
             qPrintable(batch.jobs.logText(0)));
    QCOMPARE(filesIn(m_folder.path()), QStringList{QStringLiteral("dsd.dsf")});
}

QTEST_GUILESS_MAIN(TestAudioFormats)
#include "tst_AudioFormats.moc"
