/*
 * Checks where choosing a folder starts, what it writes back and what is remembered for the next
 * time. A lambda takes the place of the dialog in most tests: it records the start folder it is
 * given and returns a prepared answer, where an empty string means cancelled. GimmeDir() is tested
 * directly, then through the browse buttons of a FolderChooser. The last test passes no lambda and
 * answers a real QFileDialog by way of ModalAnswer.
 */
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
    void browseButtonsShareTheFolderChosenLast();
    void realDialogStartsAtFolder();

private:
    QTemporaryDir m_root;
};

// cwd/out has to exist, because rows below expect a remembered folder to be used while it is
// there; "gone" is never created.
void TestFolderChooser::initTestCase() {
    QVERIFY(m_root.isValid());
    QVERIFY(QDir(m_root.path()).mkpath(QStringLiteral("cwd/out")));
    QVERIFY(QDir::setCurrent(m_root.filePath(QStringLiteral("cwd"))));
}

void TestFolderChooser::gimmeDir_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("lastChosen");
    QTest::addColumn<QString>("answer"); // what the user confirms; empty: cancelled
    QTest::addColumn<QString>("expectedStart");
    QTest::addColumn<bool>("expectedChosen");
    QTest::addColumn<QString>("expectedText");

    const QString last = m_root.filePath(QStringLiteral("cwd/out/"));
    const QString gone = m_root.filePath(QStringLiteral("gone/"));
    const QString home = QDir::homePath();
    // The start folder is the text as it stands, with or without a delimiter; the answer
    // "/data/out" comes back as "/data/out/".
    QTest::newRow("confirmed: delimiter appended") << "/data/in/" << last << "/data/out"
                                                   << "/data/in/" << true << "/data/out/";
    QTest::newRow("confirmed with the delimiter already there")
        << "/data/in" << last << "/data/out/"
        << "/data/in" << true << "/data/out/";
    // The root already ends with its delimiter, so "/" must not become "//".
    QTest::newRow("root stays one delimiter") << "/data" << last << "/"
                                              << "/data" << true << "/";
    QTest::newRow("empty text starts at the folder chosen last")
        << "" << last << "/music" << last << true << "/music/";
    QTest::newRow("empty text, nothing chosen yet: home") << ""
                                                          << ""
                                                          << "/music" << home << true << "/music/";
    QTest::newRow("empty text, the folder chosen last is gone: home")
        << "" << gone << "/music" << home << true << "/music/";
    // The missing delimiter is not added either: a cancel leaves "/keep/me" exactly as typed.
    QTest::newRow("cancelled: text unchanged") << "/keep/me" << last << ""
                                               << "/keep/me" << false << "/keep/me";
    QTest::newRow("cancelled with empty text") << "" << last << "" << last << false << "";
}

void TestFolderChooser::gimmeDir() {
    QFETCH(QString, text);
    QFETCH(QString, lastChosen);
    QFETCH(QString, answer);
    QFETCH(QString, expectedStart);
    QFETCH(bool, expectedChosen);
    QFETCH(QString, expectedText);

    // Stays empty if the lambda is not called, so comparing it also shows that the user was asked.
    QString start;
    // text goes in as the current folder and comes out as the chosen one.
    const bool chosen = GimmeDir(nullptr, text, lastChosen, [&](QWidget *, const QString &from) {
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
    // Declared before the chooser, whose lambda writes to it by reference.
    QString start;
    FolderChooser chooser([&](QWidget *, const QString &from) {
        start = from;
        return answer;
    });
    chooser.connectBrowseButton(button, edit);
    window.show();
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(start, QStringLiteral("/was/here/"));
    QCOMPARE(edit->text(), expectedText);
}

// The buttons of the three tabs share one memory: a folder chosen with one is where another
// with an empty edit starts; a cancel forgets nothing.
void TestFolderChooser::browseButtonsShareTheFolderChosenLast() {
    const QString out = m_root.filePath(QStringLiteral("cwd/out"));
    // One answer per click, in order: takeFirst() needs a non-empty list, so another click needs
    // another entry here.
    QStringList answers = {out, QString(), QString()};
    QStringList starts;
    FolderChooser chooser([&](QWidget *, const QString &from) {
        starts.append(from);
        return answers.takeFirst();
    });
    QWidget window;
    auto *first = new QLineEdit(QStringLiteral("/was/here/"), &window);
    auto *second = new QLineEdit(&window);
    auto *firstButton = new QPushButton(QStringLiteral("..."), &window);
    auto *secondButton = new QPushButton(QStringLiteral("..."), &window);
    chooser.connectBrowseButton(firstButton, first);
    chooser.connectBrowseButton(secondButton, second);
    window.show();

    QCOMPARE(chooser.lastFolder(), QString());
    QTest::mouseClick(firstButton, Qt::LeftButton);
    QCOMPARE(chooser.lastFolder(), out + "/");
    QTest::mouseClick(secondButton, Qt::LeftButton);
    // The first click with this button shows that the folder is shared, the second that the cancel
    // in between did not clear it.
    QTest::mouseClick(secondButton, Qt::LeftButton);
    QCOMPARE(starts, (QStringList{"/was/here/", out + "/", out + "/"}));
    QCOMPARE(chooser.lastFolder(), out + "/");
    // Starting at the remembered folder does not write it into the edit when the user cancels.
    QCOMPARE(second->text(), QString());
}

void TestFolderChooser::realDialogStartsAtFolder() {
    const QString out = m_root.filePath(QStringLiteral("cwd/out"));
    QString title;
    QString startedAt;
    // Has to be in place before GimmeDir() is called, since that does not return until the dialog
    // is closed. Title and folder are read while the dialog is open.
    const ModalAnswer<QFileDialog> answer([&](QFileDialog *dialog) {
        title = dialog->windowTitle();
        startedAt = dialog->directory().absolutePath();
        typeFileName(dialog, out);
        // accept() is protected in QFileDialog but public in QDialog; as it is virtual, the call
        // through the base still runs the version of the file dialog.
        static_cast<QDialog *>(dialog)->accept();
    });
    QString text = m_root.filePath(QStringLiteral("cwd"));
    QVERIFY(GimmeDir(nullptr, text, QString()));
    QCOMPARE(title, QStringLiteral("Chose a folder"));
    QCOMPARE(startedAt, m_root.filePath(QStringLiteral("cwd")));
    QCOMPARE(text, out + "/");
}

QTEST_MAIN(TestFolderChooser)
#include "tst_FolderChooser.moc"
