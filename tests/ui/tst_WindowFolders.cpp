// Folders through the window, with SubfoldersCheckBox off and on: AddFolderButton's chooser, a
// drop onto the list, the program's arguments, and the one message box each of them shows.
#include "JobList.h"
#include "ModalAnswer.h"
#include "TestSupport.h"
#include "WindowTest.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QMimeData>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QUrl>

using TestSupport::writeFile;

namespace {

// Answers every modal dialog as a person would while it lives: a folder dialog with the folder
// given (empty: cancels), a message box with OK, noting what the box said.
class ModalAnswers {
public:
    // The timer runs from here until the object dies, so the object has to exist before the call
    // that opens a dialog: that call returns only when the dialog is closed, and meanwhile only
    // the timer can act. The lambda may hold this, since the timer that calls it is a member and
    // goes with the object.
    explicit ModalAnswers(QString folder = {}) : m_folder(std::move(folder)) {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
        m_timer.start(10);
    }

    // Cancelled dialogs count too, as the count goes up before the folder is looked at.
    int folderDialogs = 0;
    // Filled together with boxIcons, so the same index in both means the same box.
    QStringList boxTexts;
    QList<QMessageBox::Icon> boxIcons;

private:
    // Without a modal widget both casts give null and the tick does nothing.
    void poll() {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            // Text and icon are read before the click, which closes the box.
            boxTexts << box->text();
            boxIcons << box->icon();
            // The box must have an OK button: button() returns null for one that it lacks.
            box->button(QMessageBox::Ok)->click();
        } else if (auto *dialog = qobject_cast<QFileDialog *>(modal)) {
            ++folderDialogs;
            if (m_folder.isEmpty()) {
                dialog->reject();
                return;
            }
            typeFileName(dialog, m_folder);
            // accept() is protected in QFileDialog but public in QDialog. It is virtual, so the
            // file dialog's own version still runs.
            static_cast<QDialog *>(dialog)->accept();
        }
    }

    QString m_folder;
    QTimer m_timer;
};

// Each arg() fills the lowest number left: Hint.arg("Music").arg(1) puts the folder's name at %1
// and the count of its subfolders at %2.
const QString Hint = QStringLiteral("「%1」にはファイルがありません。サブフォルダ %2 "
                                    "個は、「サブフォルダも追加する」で追加できます");

} // namespace

// Each test builds its files below m_dir, sets the option, and brings in folders by one of three
// ways. It then compares the list, as paths relative to m_dir, and the boxes that ModalAnswers
// noted.
class TestWindowFolders : public WindowTest {
    Q_OBJECT

private slots:
    void addFolderButton_data();
    void addFolderButton();
    void dropTellsOnceTheDropHasEnded();
    void argumentsFollowTheOption();

private:
    // The file need not exist: "gone.wav" is asked for as well.
    QString path(const QString &relative) const { return m_dir->filePath(relative); }
    void makeLibrary() const;
    void setSubfolders(bool on) const;
    QStringList entries() const;
};

// A library of two albums under an artist, and a loose file.
void TestWindowFolders::makeLibrary() const {
    for (const char *file : {"Music/Artist/Album 1/01.flac", "Music/Artist/Album 1/cover.jpg",
                             "Music/Artist/Album 2/01.wav", "loose.wav"}) {
        // mkpath makes the whole chain of folders and also succeeds where they exist already, as
        // for the second file of Album 1.
        QDir().mkpath(QFileInfo(path(QString::fromUtf8(file))).absolutePath());
        writeFile(path(QString::fromUtf8(file)), {});
    }
}

void TestWindowFolders::setSubfolders(bool on) const {
    // Sets the state instead of clicking, so the result is the same whatever the box showed
    // before.
    control<QCheckBox>(*m_window, "SubfoldersCheckBox")->setChecked(on);
}

QStringList TestWindowFolders::entries() const {
    QStringList paths;
    // Cuts off the directory and the slash after it: with "/tmp/x", six characters, mid(7) of
    // "/tmp/x/loose.wav" is "loose.wav".
    for (int row = 0; row < m_window->jobList()->count(); ++row)
        paths << m_window->jobList()->entry(row).path().mid(m_dir->path().size() + 1);
    return paths;
}

void TestWindowFolders::addFolderButton_data() {
    QTest::addColumn<QString>("chosen"); // empty: cancelled
    QTest::addColumn<bool>("subfolders");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QStringList>("boxes");

    QTest::newRow("cancelled") << QString() << true << QStringList{} << QStringList{};
    QTest::newRow("album, own files")
        << "Music/Artist/Album 1" << false
        << QStringList{"Music/Artist/Album 1/01.flac", "Music/Artist/Album 1/cover.jpg"}
        << QStringList{};
    // The count is of direct subfolders: Music holds only Artist, so it is 1, and the two albums
    // further down do not add to it.
    QTest::newRow("library, own files: told of its subfolder")
        << "Music" << false << QStringList{} << QStringList{Hint.arg("Music").arg(1)};
    // cover.jpg is left out here, though choosing its album with the option off takes it.
    QTest::newRow("library, subfolders")
        << "Music" << true
        << QStringList{"Music/Artist/Album 1/01.flac", "Music/Artist/Album 2/01.wav"}
        << QStringList{};
}

void TestWindowFolders::addFolderButton() {
    QFETCH(QString, chosen);
    QFETCH(bool, subfolders);
    QFETCH(QStringList, entries);
    QFETCH(QStringList, boxes);

    makeLibrary();
    showActive();
    setSubfolders(subfolders);
    // A cancelled row has to hand over an empty string, since path() of an empty name would be a
    // folder to accept.
    ModalAnswers answers(chosen.isEmpty() ? QString() : path(chosen));
    QTest::mouseClick(button("AddFolderButton"), Qt::LeftButton);
    QCOMPARE(answers.folderDialogs, 1);
    // The fetched variable hides the method of the same name, hence this->.
    QCOMPARE(this->entries(), entries);
    QCOMPARE(answers.boxTexts, boxes);
    if (!boxes.isEmpty())
        QCOMPARE(answers.boxIcons.first(), QMessageBox::Information);
    // The buttons follow the list.
    QCOMPARE(button("ExecButton")->isEnabled(), !entries.isEmpty());
    QVERIFY(button("AddFolderButton")->isEnabled());
    // addedFrom is the chosen folder with a slash at its end, also for files found deeper in the
    // tree.
    for (int row = 0; row < m_window->jobList()->count(); ++row)
        QCOMPARE(m_window->jobList()->entry(row).addedFrom, path(chosen) + "/");
}

// The drop ends before the user is asked anything, and the user is told once of it all.
void TestWindowFolders::dropTellsOnceTheDropHasEnded() {
    makeLibrary();
    showActive();
    // Two empty folders, so that Other gives a second hint, with the count 2.
    QVERIFY(QDir().mkpath(path("Other/Disc 1")));
    QVERIFY(QDir().mkpath(path("Other/Disc 2")));
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path("Music")), QUrl::fromLocalFile(path("loose.wav")),
                  QUrl::fromLocalFile(path("Other"))});
    QWidget *viewport = m_window->listView()->viewport();
    const QPoint at(20, 20);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // A drop is delivered to the widget that accepted the drag enter, so the enter has to be sent
    // first, and once more before the second drop.
    QCoreApplication::sendEvent(viewport, &enter);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // Already polling during the drop, so a box opened too early would be noted and fail the check
    // below, not block the test.
    ModalAnswers answers;
    QCoreApplication::sendEvent(viewport, &drop);
    QVERIFY(drop.isAccepted());
    QCOMPARE(entries(), QStringList{"loose.wav"});
    QVERIFY(answers.boxTexts.isEmpty());
    QVERIFY(TestSupport::waitUntil([&] { return !answers.boxTexts.isEmpty(); }));
    QCOMPARE(answers.boxTexts,
             QStringList{Hint.arg("Music").arg(1) + "\n" + Hint.arg("Other").arg(2)});

    // With the option on, the same drop says nothing and adds the trees.
    m_window->jobList()->clear();
    setSubfolders(true);
    QCoreApplication::sendEvent(viewport, &enter);
    QDropEvent again(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &again);
    // Ten polls' time, enough for a late box to be seen.
    QTest::qWait(100);
    QCOMPARE(entries(), (QStringList{"Music/Artist/Album 1/01.flac", "Music/Artist/Album 2/01.wav",
                                     "loose.wav"}));
    // Still the one box of the first drop.
    QCOMPARE(answers.boxTexts.size(), 1);
}

// `sorvane FOLDER` as the settings leave the option, what is missing named in the same box.
void TestWindowFolders::argumentsFollowTheOption() {
    makeLibrary();
    setSubfolders(true);
    m_window->show();
    ModalAnswers answers;
    // Here the box has come and gone when the call returns, so nothing is waited for, unlike after
    // a drop.
    m_window->appendPaths({path("Music"), path("gone.wav")});
    QCOMPARE(entries(),
             (QStringList{"Music/Artist/Album 1/01.flac", "Music/Artist/Album 2/01.wav"}));
    QCOMPARE(
        answers.boxTexts,
        QStringList{"次のファイルまたはフォルダが見つからないため、追加しませんでした。\n\n「" +
                    path("gone.wav") + "」"});
    QCOMPARE(answers.boxIcons, QList<QMessageBox::Icon>{QMessageBox::Warning});
}

QTEST_MAIN(TestWindowFolders)
#include "tst_WindowFolders.moc"
