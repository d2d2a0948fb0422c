#include "FolderChooser.h"
#include "ModalAnswer.h"

#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

class TestFolderChooser : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void gimmeDir_data();
    void gimmeDir();
    void browseButtonFillsEdit_data();
    void browseButtonFillsEdit();
    void realDialogStartsAtFolder();

private:
    QTemporaryDir m_root;
};

void TestFolderChooser::initTestCase() {
    QVERIFY(m_root.isValid());
    QVERIFY(QDir(m_root.path()).mkpath(QStringLiteral("cwd/out")));
    QVERIFY(QDir::setCurrent(m_root.filePath(QStringLiteral("cwd"))));
}

void TestFolderChooser::gimmeDir_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("answer"); // what the user confirms; empty: cancelled
    QTest::addColumn<QString>("expectedStart");
    QTest::addColumn<bool>("expectedChosen");
    QTest::addColumn<QString>("expectedText");

    const QString parentOfCurrent = m_root.path();
    QTest::newRow("confirmed: delimiter appended") << "/data/in/"
                                                   << "/data/out"
                                                   << "/data/in/" << true << "/data/out/";
    QTest::newRow("confirmed with the delimiter already there")
        << "/data/in"
        << "/data/out/"
        << "/data/in" << true << "/data/out/";
    QTest::newRow("root stays one delimiter") << "/data"
                                              << "/"
                                              << "/data" << true << "/";
    QTest::newRow("empty text starts at the parent of the current folder")
        << ""
        << "/music" << parentOfCurrent << true << "/music/";
    QTest::newRow("cancelled: text unchanged") << "/keep/me"
                                               << ""
                                               << "/keep/me" << false << "/keep/me";
    QTest::newRow("cancelled with empty text") << ""
                                               << "" << parentOfCurrent << false << "";
}

void TestFolderChooser::gimmeDir() {
    QFETCH(QString, text);
    QFETCH(QString, answer);
    QFETCH(QString, expectedStart);
    QFETCH(bool, expectedChosen);
    QFETCH(QString, expectedText);

    QString start;
    const bool chosen = GimmeDir(nullptr, text, [&](QWidget *, const QString &from) {
        start = from;
        return answer;
    });
    QCOMPARE(start, expectedStart);
    QCOMPARE(chosen, expectedChosen);
    QCOMPARE(text, expectedText);
}

void TestFolderChooser::browseButtonFillsEdit_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("expectedText");

    QTest::newRow("confirmed") << "/chosen/folder"
                               << "/chosen/folder/";
    QTest::newRow("cancelled") << ""
                               << "/was/here/";
}

void TestFolderChooser::browseButtonFillsEdit() {
    QFETCH(QString, answer);
    QFETCH(QString, expectedText);

    QWidget window;
    auto *edit = new QLineEdit(QStringLiteral("/was/here/"), &window);
    auto *button = new QPushButton(QStringLiteral("..."), &window);
    QString start;
    connectBrowseButton(button, edit, [&](QWidget *, const QString &from) {
        start = from;
        return answer;
    });
    window.show();
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(start, QStringLiteral("/was/here/"));
    QCOMPARE(edit->text(), expectedText);
}

void TestFolderChooser::realDialogStartsAtFolder() {
    const QString out = m_root.filePath(QStringLiteral("cwd/out"));
    QString title;
    QString startedAt;
    const ModalAnswer<QFileDialog> answer([&](QFileDialog *dialog) {
        title = dialog->windowTitle();
        startedAt = dialog->directory().absolutePath();
        typeFileName(dialog, out);
        static_cast<QDialog *>(dialog)->accept();
    });
    QString text = m_root.filePath(QStringLiteral("cwd"));
    QVERIFY(GimmeDir(nullptr, text));
    QCOMPARE(title, QStringLiteral("Chose a folder"));
    QCOMPARE(startedAt, m_root.filePath(QStringLiteral("cwd")));
    QCOMPARE(text, out + "/");
}

QTEST_MAIN(TestFolderChooser)
#include "tst_FolderChooser.moc"
