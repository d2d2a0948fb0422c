#include "JobList.h"
#include "Main.h"

#include <QDir>
#include <QDropEvent>
#include <QMimeData>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include "MessageBoxAnswer.h"
#include "TemporaryConfig.h"
#include "TestSupport.h"

#include <cstdio>

// Whatever the files are called, they go through the window's drop and the real tools as
// themselves; a name the tools cannot handle fails its own entry, never the batch.
class TestHostileInput : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void hostileNamesThroughDropAndTools();

private:
    TemporaryConfig m_config;
};

void TestHostileInput::initTestCase() {
    // Closing the window writes settings: keep them away from the user's own.
    QVERIFY(m_config.isValid());
}

void TestHostileInput::hostileNamesThroughDropAndTools() {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("dropped"));
    QVERIFY(QDir().mkpath(folder));

    // name -> expected status
    QMap<QString, QString> expected;
    const QStringList workingNames = {
        QStringLiteral("line\nbreak.wav"),
        QStringLiteral("-y -d.wav"),
        QStringLiteral("\"quoted\" 'too'.wav"),
        QStringLiteral("back\\slash\\\\.wav"),
        QStringLiteral("$(touch pwned) `id` $HOME.wav"),
        QStringLiteral("日本語の曲 ♪.wav"),
        QString(246, QLatin1Char('n')) +
            QStringLiteral(".wav")}; // 250 bytes, the most a name holds
    for (const QString &name : workingNames) {
        TestSupport::writeWav(folder + QLatin1Char('/') + name, 0.2);
        expected.insert(name, Status::Done);
    }

    // Bytes that are no UTF-8 cannot come back from a QString unchanged: that entry fails.
    TestSupport::writeWav(folder + QStringLiteral("/plain.wav"), 0.2);
    const QByteArray invalid = QFile::encodeName(folder) + "/bad\xff\xfe name.wav";
    QCOMPARE(std::rename(QFile::encodeName(folder + QStringLiteral("/plain.wav")).constData(),
                         invalid.constData()),
             0);
    expected.insert(QFile::decodeName(invalid).mid(folder.size() + 1), Status::Error);
    // QTemporaryDir cannot remove what it cannot name.
    const auto removeInvalid = qScopeGuard([&] { std::remove(invalid.constData()); });

    // A path of about 4,000 bytes, dropped as a file of its own.
    QString deep = dir.path();
    while (deep.size() < 3700)
        deep += QLatin1Char('/') + QString(240, QLatin1Char('d'));
    QVERIFY(QDir().mkpath(deep));
    const QString deepFile = deep + QLatin1Char('/') +
                             QString(4000 - deep.size() - 5, QLatin1Char('f')) +
                             QStringLiteral(".wav");
    QCOMPARE(QFile::encodeName(deepFile).size(), 4000);
    TestSupport::writeWav(deepFile, 0.2);
    expected.insert(deepFile.mid(deep.size() + 1), Status::Done);

    TSorvaneMain window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *list = window.findChild<QTableView *>(QStringLiteral("ListView1"));
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(folder), QUrl::fromLocalFile(deepFile)});
    QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(list->viewport(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(list->viewport(), &drop);
    JobList *jobs = window.jobList();
    QCOMPARE(jobs->count(), expected.size());

    MessageBoxAnswer anyBox(QMessageBox::Ok);
    auto *exec = window.findChild<QPushButton *>(QStringLiteral("ExecButton"));
    auto *breakButton = window.findChild<QPushButton *>(QStringLiteral("BreakButton"));
    QVERIFY(exec->isEnabled());
    QTest::mouseClick(exec, Qt::LeftButton);
    QVERIFY(TestSupport::waitUntil([&] { return !breakButton->isEnabled(); }, 120000));

    QVERIFY2(!anyBox.seen, qPrintable(anyBox.text));
    for (int row = 0; row < jobs->count(); ++row) {
        const JobEntry &entry = jobs->entry(row);
        QVERIFY2(expected.contains(entry.name), qPrintable(entry.name));
        QCOMPARE(entry.status.text(), expected.value(entry.name));
        if (entry.status == JobStatus::Done) {
            const QString compressed = entry.folder + entry.name.chopped(4) + QStringLiteral(".wv");
            QVERIFY2(QFile::exists(compressed), qPrintable(compressed));
        }
    }
    QVERIFY(!QFile::exists(QDir::current().filePath(QStringLiteral("pwned"))));
    QVERIFY(!QFile::exists(folder + QStringLiteral("/pwned")));
}

QTEST_MAIN(TestHostileInput)
#include "tst_HostileInput.moc"
