// The settings file through the window: loaded when the window is created, saved on every close
// request, in a real INI file found by the real location rules.
#include "JobList.h"
#include "Main.h"
#include "MessageBoxAnswer.h"
#include "ModalAnswer.h"
#include "SettingsLocation.h"
#include "TemporaryConfig.h"
#include "TestSupport.h"
#include "WindowControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScreen>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>

using TestSupport::fileContents;

namespace {

// Compared whole with the box's text, so any change of the wording in the window must be made here
// too. It belongs to the second close request in a row that cannot save; the first one gets a
// plain report instead.
const QString CannotSaveQuestion =
    QStringLiteral("設定を保存できませんでした。保存せずに終了しますか?");

// Makes the parent folder first, since init() has removed it before each test. The checks return
// from this helper alone: a failure is recorded, but the calling test runs on.
void writeAll(const QString &path, const QByteArray &bytes) {
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Fills whole 32-bit words, so size must be a multiple of 4: with 10 bytes, size / 4 gives 2 words
// and the last 2 bytes would stay uninitialized. The fixed seed gives the same bytes on each run,
// so a failure can be repeated.
QByteArray randomBytes(qsizetype size, quint32 seed) {
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(seed);
    generator.fillRange(reinterpret_cast<quint32 *>(bytes.data()), size / 4);
    return bytes;
}

// The frame is included and the result is in screen pixels, which is what the settings file holds;
// Qt's own sizes are device-independent, so the two differ at a scale other than 1.
QSize outerSize(const QWidget &window) {
    return window.frameGeometry().size() * window.devicePixelRatioF();
}

// An edit of the form, not the one inside a spin box.
bool isDesigned(const QLineEdit *edit) {
    // Qt gives the edit inside a spin box an object name of its own, so the name alone does not
    // tell the two apart; the parent does.
    return !edit->objectName().isEmpty() && !qobject_cast<QAbstractSpinBox *>(edit->parent());
}

// Everything of the window the settings file holds, as "name=value" lines in a fixed order.
QStringList shownSettings(const TSorvaneMain &window) {
    // The window's place is left out, as a start without a stored place leaves it to the system.
    // Tests that care about the place compare it on their own.
    QStringList shown;
    shown << QStringLiteral("outer=%1x%2")
                 .arg(outerSize(window).width())
                 .arg(outerSize(window).height());
    shown << QStringLiteral("tab=%1").arg(window.activeTab());
    QHeaderView *header = window.listView()->horizontalHeader();
    for (int column = 0; column < 3; ++column)
        shown << QStringLiteral("Width%1=%2").arg(column).arg(header->sectionSize(column));
    QStringList controls;
    // Must come before the searches below: a page's controls do not exist until the page is made,
    // and two windows with different pages made would give lists of different length.
    makeEveryPage(window);
    for (const QAbstractButton *button : window.findChildren<QAbstractButton *>()) {
        // Push buttons hold no state worth comparing; check boxes and radio buttons do.
        if (button->isCheckable())
            controls << button->objectName() + QLatin1Char('=') +
                            QString::number(button->isChecked());
    }
    for (const QLineEdit *edit : window.findChildren<QLineEdit *>()) {
        if (isDesigned(edit))
            controls << edit->objectName() + QLatin1Char('=') + edit->text();
    }
    for (const QSpinBox *box : window.findChildren<QSpinBox *>())
        controls << box->objectName() + QLatin1Char('=') + QString::number(box->value());
    for (const QComboBox *box : window.findChildren<QComboBox *>())
        controls << box->objectName() + QLatin1Char('=') + QString::number(box->currentIndex());
    // findChildren follows the object tree, whose order can depend on when each page was made.
    // Sorted, the lists of two windows can be compared line by line.
    controls.sort();
    return shown + controls;
}

// Sizes and places are final only once the window system has shown the window, so tests wait here
// before they measure. As in writeAll, a failed check does not end the calling test.
void showAndWait(QWidget &window) {
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
}

} // namespace

// Each test drives a real window against the file at m_iniPath, which init() clears away
// beforehand, so tests and data rows do not depend on each other's order. A slot ending in _data
// fills the rows for the slot of the same name.
class TestWindowSettings : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void firstStartShowsDefaults();
    void everyKeyRoundTripsThroughClose_data();
    void everyKeyRoundTripsThroughClose();
    void shiftKeepsWindowOpen();
    void dialogsOpenWhereUsedLastAcrossRestarts();
    void unwritableLocation_data();
    void unwritableLocation();
    void placeOutOfReachLeftToSystem_data();
    void placeOutOfReachLeftToSystem();
    void valuesOutOfReachBounded();
    void unreadableFileGivesDefaults_data();
    void unreadableFileGivesDefaults();
    void pagesNotShownKeepTheirSettings_data();
    void pagesNotShownKeepTheirSettings();

private:
    // Created with the test object, so the temporary location is in place before initTestCase()
    // asks for the settings path and before the first window loads anything.
    TemporaryConfig m_config;
    QString m_iniPath;
};

void TestWindowSettings::initTestCase() {
    // A window closed by a test must not end the test program.
    QApplication::setQuitOnLastWindowClosed(false);
    m_iniPath = settingsFilePath();
    // The tests delete and overwrite this path, so it must lie below the temporary folder. If this
    // check fails, Qt Test runs none of the test functions, and a file elsewhere is left alone.
    QCOMPARE(m_iniPath, m_config.path() + QStringLiteral("/sorvane/sorvane.ini"));
}

void TestWindowSettings::init() {
    // Two removals, because unwritableLocation() leaves "sorvane" behind as a plain file in some
    // rows and as a folder in others. Each call handles one kind and does nothing harmful for the
    // other; a leftover file would keep the next test from making the folder.
    QDir(m_config.path() + QStringLiteral("/sorvane")).removeRecursively();
    QFile::remove(m_config.path() + QStringLiteral("/sorvane"));
}

void TestWindowSettings::firstStartShowsDefaults() {
    TSorvaneMain window;
    showAndWait(window);

    QCOMPARE(outerSize(window), QSize(545, 626));
    // Qt sets this attribute when a program moves a window explicitly. Unset, it shows that the
    // window chose no place for itself.
    QVERIFY2(!window.testAttribute(Qt::WA_Moved), "placed by the system");
    QCOMPARE(window.activeTab(), 0);
    QHeaderView *header = window.listView()->horizontalHeader();
    QCOMPARE(header->sectionSize(0), 160);
    QCOMPARE(header->sectionSize(1), 140);
    QCOMPARE(header->sectionSize(2), 65);
    QVERIFY(!window.stayOnTop());
    QVERIFY(!window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QCOMPARE(control<QSpinBox>(window, "JobsSpinBox")->value(), 1);
    QCOMPARE(control<QComboBox>(window, "ExistingComboBox")->currentIndex(), 0);
    // The index and the option are both checked, which ties the order of the box's entries to the
    // enum: index 0 is Replace here, and the round trip below ties index 2 to KeepBoth.
    QCOMPARE(window.batchOptions().existing, ExistingFiles::Replace);
    QCOMPARE(control<QComboBox>(window, "UnpackFormatComboBox")->currentIndex(), 0);
    QCOMPARE(window.batchOptions().unpackFormat, UnpackFormat::Original);

    QVERIFY(control<QRadioButton>(window, "RadioGroup1Item1")->isChecked()); // Normal
    QCOMPARE(control<QLineEdit>(window, "Edit3")->text(), QStringLiteral("256"));
    QVERIFY(control<QRadioButton>(window, "RadioButton2")->isChecked());
    QVERIFY(control<QCheckBox>(window, "CheckBox8")->isChecked());
    QCOMPARE(control<QLineEdit>(window, "Edit4")->text(), QStringLiteral("-x3 -m"));
    QVERIFY(control<QCheckBox>(window, "CheckBox9")->isChecked()); // correction file
    for (const char *timeStamps : {"CheckBox4", "CheckBox12", "CheckBox17"})
        QVERIFY2(control<QCheckBox>(window, timeStamps)->isChecked(), timeStamps);
    for (const char *unchecked :
         {"CheckBox1", "CheckBox2", "CheckBox3", "CheckBox6", "CheckBox10", "CheckBox11",
          "CheckBox14", "CheckBox15", "CheckBox16", "SubfoldersCheckBox", "KeepFoldersCheckBox",
          "CompanionsCheckBox", "SplitTracksCheckBox", "HybridSplitTracksCheckBox",
          "UnpackSplitTracksCheckBox"})
        QVERIFY2(!control<QCheckBox>(window, unchecked)->isChecked(), unchecked);

    QVERIFY2(!QFile::exists(m_iniPath), "loading writes nothing");
}

void TestWindowSettings::everyKeyRoundTripsThroughClose_data() {
    QTest::addColumn<QByteArray>("earlierFile");
    QTest::addColumn<int>("tab");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("quality");
    // Differs from quality where none is chosen: closing then leaves the number already in the
    // file.
    QTest::addColumn<int>("reloadedQuality"); // as the next window shows it
    QTest::addColumn<bool>("onTop");
    QTest::addColumn<QRect>("outer"); // screen pixels

    // The file starts with RadioButton1=3, which the window loads. The test then sets the quality
    // to None and closes; the 3 stays in the file, and the next window shows VeryHigh.
    QTest::newRow("unpack tab, no mode, no quality over an earlier one")
        << QByteArray("[Main]\r\nRadioButton1=3\r\n") << 2 << -1 << int(HybridQuality::None)
        << int(HybridQuality::VeryHigh) << true << QRect(40, 30, 700, 690);
    QTest::newRow("hybrid tab, mode very high, quality normal")
        << QByteArray() << 1 << 3 << int(HybridQuality::Normal) << int(HybridQuality::Normal)
        << false << QRect(120, 60, 600, 640);
}

void TestWindowSettings::everyKeyRoundTripsThroughClose() {
    QFETCH(QByteArray, earlierFile);
    QFETCH(int, tab);
    QFETCH(int, mode);
    QFETCH(int, quality);
    QFETCH(int, reloadedQuality);
    QFETCH(bool, onTop);
    QFETCH(QRect, outer);

    if (!earlierFile.isEmpty())
        writeAll(m_iniPath, earlierFile);
    // On the heap so that it can be destroyed before the second window is created, which then can
    // have its state from nowhere but the file.
    auto window = std::make_unique<TSorvaneMain>();
    showAndWait(*window);
    makeEveryPage(*window);

    // Every control away from its first-start state.
    for (QCheckBox *box : window->findChildren<QCheckBox *>()) {
        // The stay-on-top box is left to setStayOnTop() below, which sets it to what the row asks
        // for.
        if (box->objectName() != QLatin1String("StayOnTopCheckBox"))
            box->setChecked(!box->isChecked());
    }
    // Leading and trailing spaces, inner quotes and Japanese text are what a careless INI writer
    // would lose or garble. Each text carries its control's name, so values swapped between two
    // keys would show.
    for (QLineEdit *edit : window->findChildren<QLineEdit *>()) {
        if (isDesigned(edit))
            edit->setText(QStringLiteral("  \"%1\" 日本語 ").arg(edit->objectName()));
    }
    window->findChild<QSpinBox *>(QStringLiteral("JobsSpinBox"))->setValue(7);
    // The last entry differs from the first-start index 0 in each box; for the two checked in the
    // file below, this gives Existing=2 and UnpackFormat=1.
    for (QComboBox *box : window->findChildren<QComboBox *>())
        box->setCurrentIndex(box->count() - 1);
    // Read after the controls were changed, so that setting the options back keeps those edits and
    // alters just the mode and the tab. Going through the options also allows mode -1, which
    // clicking radio buttons cannot bring about.
    BatchOptions options = window->batchOptions();
    options.lossless.mode = mode;
    options.activeTab = ModeTab(tab);
    window->setBatchOptions(options);
    const int widths[] = {33, 250, 91};
    for (int column = 0; column < 3; ++column)
        window->listView()->horizontalHeader()->resizeSection(column, widths[column]);
    window->setStayOnTop(onTop);
    // The row gives the outer size, but resize() takes the size without the frame. At scale 1,
    // with a frame adding 10 by 30 pixels, an outer 700 x 690 needs resize(690, 660).
    const QSize frame = window->frameGeometry().size() - window->size();
    window->resize(outer.size() / window->devicePixelRatioF() - frame);
    window->move(outer.topLeft());
    // A window system may carry out a move later than the call, and closing before that would
    // store the old place.
    QVERIFY(QTest::qWaitFor([&] { return window->frameGeometry().topLeft() == outer.topLeft(); }));
    QCOMPARE(outerSize(*window), outer.size());

    // The expected state is recorded with the quality the next window will show, then the row's
    // real quality is put back for the close. In the first row that is VeryHigh for the record and
    // None for the save; in the second both are Normal.
    options.hybrid.quality = reloadedQuality;
    window->setBatchOptions(options);
    const QStringList expected = shownSettings(*window);
    options.hybrid.quality = quality;
    window->setBatchOptions(options);

    QVERIFY(window->close());
    // The file itself is checked as well as the reloaded window, since a mistake made alike in
    // saving and loading would cancel out in the round trip. The inner quotes are written as they
    // are, with one outer pair around the whole value.
    const QByteArray saved = fileContents(m_iniPath);
    QVERIFY2(saved.contains("Edit1.Text=\"  \"Edit1\" 日本語 \""), saved.constData());
    QVERIFY2(saved.contains("Existing=2"), saved.constData());
    QVERIFY2(saved.contains("UnpackFormat=1"), saved.constData());
    window.reset();

    TSorvaneMain reloaded;
    // Checked before the window is shown, as the stored place is applied on creation, and again
    // afterwards to see that showing did not shift it.
    QCOMPARE(reloaded.frameGeometry().topLeft(), outer.topLeft());
    showAndWait(reloaded);
    QCOMPARE(shownSettings(reloaded), expected);
    QCOMPARE(reloaded.batchOptions().existing, ExistingFiles::KeepBoth);
    QCOMPARE(reloaded.batchOptions().unpackFormat, UnpackFormat::Flac);
    QCOMPARE(reloaded.frameGeometry().topLeft(), outer.topLeft());
    QCOMPARE(reloaded.windowFlags().testFlag(Qt::WindowStaysOnTopHint), onTop);

    // What was loaded is saved as it was read: nothing drifts from one start to the next.
    QVERIFY(reloaded.close());
    QCOMPARE(fileContents(m_iniPath), saved);
}

void TestWindowSettings::shiftKeepsWindowOpen() {
    TSorvaneMain window;
    showAndWait(window);
    auto *edit = control<QLineEdit>(window, "Edit1");

    edit->setText(QStringLiteral("with Shift"));
    // Sent to the underlying QWindow, as a key from the window system would arrive, and held down
    // across the close() that follows.
    QTest::keyPress(window.windowHandle(), Qt::Key_Shift, Qt::ShiftModifier);
    // The close is refused, yet the file already holds the new text: Shift turns a close request
    // into a plain save.
    QVERIFY(!window.close());
    QVERIFY(window.isVisible());
    QVERIFY(fileContents(m_iniPath).contains("Edit1.Text=\"with Shift\""));

    // Without the release, Shift would still count as held and the next close would be refused
    // too.
    QTest::keyRelease(window.windowHandle(), Qt::Key_Shift, Qt::NoModifier);
    edit->setText(QStringLiteral("without"));
    QVERIFY(window.close());
    QVERIFY(!window.isVisible());
    QVERIFY(fileContents(m_iniPath).contains("Edit1.Text=\"without\""));
}

// The add-files dialog and the folder chooser open where they were used last, after a restart
// too; a folder removed since, or none used yet, gives the home folder.
void TestWindowSettings::dialogsOpenWhereUsedLastAcrossRestarts() {
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString music = root.filePath(QStringLiteral("music"));
    const QString out = root.filePath(QStringLiteral("out"));
    QVERIFY(QDir().mkpath(music));
    QVERIFY(QDir().mkpath(out));
    QFile file(music + QStringLiteral("/a.wav"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    // Clicks button and answers its dialog with path (empty: cancels); gives where it opened.
    const auto openedAt = [](QAbstractButton *button, const QString &path) {
        QString opened;
        // Set up before the click, because the dialog runs inside click(): by the time that
        // returns, the dialog has been answered and opened is filled in.
        const ModalAnswer<QFileDialog> answer([&](QFileDialog *dialog) {
            opened = dialog->directory().absolutePath();
            if (path.isEmpty()) {
                dialog->reject();
                return;
            }
            typeFileName(dialog, path);
            // QFileDialog declares accept() protected, while it is public in QDialog. The call is
            // virtual, so the file dialog's own version still runs.
            static_cast<QDialog *>(dialog)->accept();
        });
        button->click();
        return opened;
    };

    auto window = std::make_unique<TSorvaneMain>();
    showAndWait(*window);
    QCOMPARE(openedAt(control<QPushButton>(*window, "AddButton"), music + "/a.wav"),
             QDir::homePath());
    QCOMPARE(openedAt(control<QPushButton>(*window, "BrowseButton2"), out), QDir::homePath());
    // The chosen folder arrives in the edit with a slash at its end, which also appears in the
    // saved OutputFolderBrowseFolder below.
    QCOMPARE(control<QLineEdit>(*window, "Edit5")->text(), out + "/");
    // Adding a folder is a choice of its own, kept apart from the output folders'.
    QCOMPARE(openedAt(control<QPushButton>(*window, "AddFolderButton"), music), QDir::homePath());
    // Both additions count, although a.wav lies in the folder that was added second.
    QCOMPARE(window->jobList()->count(), 2);
    QVERIFY(window->close());
    const QByteArray saved = fileContents(m_iniPath);
    // One unbroken piece of the file, so it fixes the order of the keys as well as their values; a
    // key added in between must be added here. The 96 pixels per inch hold for a screen at scale
    // 1.
    QVERIFY2(saved.contains("Existing=0\nUnpackFormat=0\nSubfolders=0\nKeepFolders=0\n"
                            "Companions=0\nAlbumGain=1\nNewFilesOnly=0\n"
                            "GainExtraOptions=0\nGainExtraOptions.Text=\"\"\nReplayGain=0\n"
                            "HybridReplayGain=0\nSplitTracks=0\nHybridSplitTracks=0\n"
                            "UnpackSplitTracks=0\nAddFilesFolder=\"" +
                            music.toUtf8() + "\"\nOutputFolderBrowseFolder=\"" + out.toUtf8() +
                            "/\"\nPixelsPerInch=96\nAddFolderFolder=\"" + music.toUtf8() + "/\"\n"),
             saved.constData());

    // The new window is built before the assignment destroys the old one, so it relies on what
    // close() has already written.
    window = std::make_unique<TSorvaneMain>();
    showAndWait(*window);
    QCOMPARE(openedAt(control<QPushButton>(*window, "AddButton"), QString()), music);
    QCOMPARE(openedAt(control<QPushButton>(*window, "AddFolderButton"), QString()), music);
    // An empty output folder starts where the last choice was made; a typed one where it says.
    QCOMPARE(openedAt(control<QPushButton>(*window, "BrawseButton1"), QString()), out);
    // A path typed into the edit wins over the folder remembered from the last choice, which at
    // this point is out.
    control<QLineEdit>(*window, "Edit7")->setText(music);
    QCOMPARE(openedAt(control<QPushButton>(*window, "BrowseButton3"), QString()), music);
    QVERIFY(window->close());

    QVERIFY(QDir(music).removeRecursively());
    QVERIFY(QDir(out).removeRecursively());
    window = std::make_unique<TSorvaneMain>();
    showAndWait(*window);
    QCOMPARE(openedAt(control<QPushButton>(*window, "AddButton"), QString()), QDir::homePath());
    QCOMPARE(openedAt(control<QPushButton>(*window, "BrawseButton1"), QString()), QDir::homePath());
    QCOMPARE(openedAt(control<QPushButton>(*window, "AddFolderButton"), QString()),
             QDir::homePath());
}

void TestWindowSettings::unwritableLocation_data() {
    QTest::addColumn<QString>("blocked"); // the path that is in the way
    QTest::addColumn<bool>("blockedIsFolder");
    QTest::addColumn<bool>("mended"); // the location is mended before the last close

    // Two obstacles times two endings give four rows. A file named "sorvane" keeps the folder from
    // being made; a folder named "sorvane.ini" keeps the file from being opened.
    for (bool mended : {false, true}) {
        const char *ending = mended ? ", mended" : ", closed without saving";
        QTest::newRow(qPrintable(QStringLiteral("folder is a file") + QLatin1String(ending)))
            << QStringLiteral("sorvane") << false << mended;
        QTest::newRow(qPrintable(QStringLiteral("file is a folder") + QLatin1String(ending)))
            << QStringLiteral("sorvane/sorvane.ini") << true << mended;
    }
}

// Walks through a row of close requests that cannot save: the first reports the error and keeps
// the window open, the second asks whether to close without saving and is told No. The third
// either saves, the obstacle being gone, or is told Yes.
void TestWindowSettings::unwritableLocation() {
    QFETCH(QString, blocked);
    QFETCH(bool, blockedIsFolder);
    QFETCH(bool, mended);

    const QString blockedPath = m_config.path() + QLatin1Char('/') + blocked;
    // Where the obstacle is a folder, a file "kept" is put inside it, and writing that file makes
    // the folder on the way. In both cases oldFile then serves to show that failed saves leave
    // what is there untouched.
    const QString oldFile = blockedIsFolder ? blockedPath + QStringLiteral("/kept") : blockedPath;
    const QByteArray oldContent("[Main]\nEdit1.Text=old\n");
    writeAll(oldFile, oldContent);

    TSorvaneMain window;
    showAndWait(window);
    {
        // Lives to the end of its block, so that each close request has its own answer and its own
        // record of the box.
        MessageBoxAnswer report(QMessageBox::Ok);
        QVERIFY(!window.close());
        QVERIFY(report.seen);
        QCOMPARE(report.title, QStringLiteral("Sorvane"));
        QCOMPARE(report.text, m_iniPath + QStringLiteral(" に書き込めません."));
        QCOMPARE(report.icon, QMessageBox::Critical);
        QCOMPARE(report.parent.data(), &window);
        QVERIFY(window.isVisible());
    }
    {
        MessageBoxAnswer question(QMessageBox::No);
        QVERIFY(!window.close());
        QVERIFY(question.seen);
        QCOMPARE(question.text, CannotSaveQuestion);
        QCOMPARE(question.buttons, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(question.parent.data(), &window);
        QVERIFY(window.isVisible());
    }
    QCOMPARE(fileContents(oldFile), oldContent);

    if (mended) {
        QVERIFY(blockedIsFolder ? QDir(blockedPath).removeRecursively()
                                : QFile::remove(blockedPath));
        // No box is expected here. Should one appear, it is answered instead of blocking the test,
        // and the check on seen then fails with the box's text.
        MessageBoxAnswer none(QMessageBox::Ok);
        QVERIFY(window.close());
        QVERIFY2(!none.seen, qPrintable(none.text));
        // With a file named "sorvane" removed, no settings folder exists at all, so this save has
        // to make the folder as well as the file.
        QVERIFY(fileContents(m_iniPath).startsWith("[Main]"));
    } else {
        MessageBoxAnswer question(QMessageBox::Yes);
        QVERIFY(window.close());
        QVERIFY(question.seen);
        QCOMPARE(question.text, CannotSaveQuestion);
        QCOMPARE(fileContents(oldFile), oldContent);
    }
    QVERIFY(!window.isVisible());
}

void TestWindowSettings::placeOutOfReachLeftToSystem_data() {
    QTest::addColumn<QByteArray>("keys");
    QTest::addColumn<bool>("applied");
    QTest::addColumn<QPoint>("place");

    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const auto keys = [](QPoint place) {
        return QStringLiteral("Top=%1\nLeft=%2\n").arg(place.y()).arg(place.x()).toLatin1();
    };
    // The window, of its designed size where the screen holds it, moved the least that puts all
    // of it on the screen.
    const QSize outer = QSize(545, 626).boundedTo(screen.size());
    const auto onScreen = [&](QPoint place) {
        // right() and bottom() are the last pixels inside the rectangle, hence the + 1. On an 800
        // x 600 screen at the origin the window is 545 x 600, so x is at most 255 and y at most 0:
        // a stored (40, 30) opens at (40, 0). No lower bound is needed, as no place given here
        // lies left of or above the screen.
        return QPoint(std::min(place.x(), screen.right() + 1 - outer.width()),
                      std::min(place.y(), screen.bottom() + 1 - outer.height()));
    };
    const QPoint inside = screen.topLeft() + QPoint(40, 30);
    QTest::newRow("title bar on the screen") << keys(inside) << true << onScreen(inside);
    // This row and the sliver below lie on either side of the limit: about 60 pixels of the title
    // bar on the screen are enough to keep the place, about 30 are not.
    const QPoint nearEdge(screen.right() - 60, screen.bottom() - 60);
    QTest::newRow("title bar 60 pixels inside the corner")
        << keys(nearEdge) << true << onScreen(nearEdge);
    QTest::newRow("far off every screen") << keys({30000, -20000}) << false << QPoint();
    QTest::newRow("a sliver at the right edge")
        << keys({screen.right() - 30, screen.top() + 100}) << false << QPoint();
    // The lower part of the window would still reach onto the screen, but the title bar, by which
    // a user could drag it back, would not.
    QTest::newRow("title bar above the screen")
        << keys({screen.left() + 100, screen.top() - 300}) << false << QPoint();
    // One coordinate without the other is no place, so neither is used.
    QTest::newRow("top only") << QByteArray("Top=100\n") << false << QPoint();
    QTest::newRow("left only") << QByteArray("Left=100\n") << false << QPoint();
}

void TestWindowSettings::placeOutOfReachLeftToSystem() {
    QFETCH(QByteArray, keys);
    QFETCH(bool, applied);
    QFETCH(QPoint, place);

    // No size is stored, so the window has its designed size, on which the expected places are
    // worked out.
    writeAll(m_iniPath, "[Main]\n" + keys);
    TSorvaneMain window;
    showAndWait(window);
    if (applied)
        QCOMPARE(window.frameGeometry().topLeft(), place);
    else
        QVERIFY2(!window.testAttribute(Qt::WA_Moved), "placed by the system");
}

void TestWindowSettings::valuesOutOfReachBounded() {
    writeAll(m_iniPath,
             "[Main]\nHeight=50000\nWidth=90000\n[Columns]\nWidth0=0\nWidth1=-40\nWidth2=1\n");
    TSorvaneMain window;
    showAndWait(window);
    // With no place stored either, the size is bounded by the whole virtual desktop rather than by
    // a single screen's available area.
    QCOMPARE(window.frameGeometry().size(), window.screen()->virtualSize());
    QHeaderView *header = window.listView()->horizontalHeader();
    // Zero, negative and too small widths all end at the header's minimum, so no column becomes
    // impossible to grab.
    for (int column = 0; column < 3; ++column)
        QCOMPARE(header->sectionSize(column), header->minimumSectionSize());
}

void TestWindowSettings::unreadableFileGivesDefaults_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("edit1");
    QTest::addColumn<QString>("edit2");

    QTest::newRow("binary garbage") << randomBytes(64 * 1024, 7) << QString() << QString();
    // The readable start still counts: Edit2 is taken from it although megabytes of noise follow.
    QTest::newRow("10 MB long") << QByteArray("[Main]\r\nEdit2.Text=\"kept\"\r\n") +
                                       randomBytes(10 * 1024 * 1024, 11)
                                << QString() << QStringLiteral("kept");
    // The long value is cut to 2047 characters, and reading goes on properly at the next line,
    // which Edit2 after it shows. The Height of 100,000 digits is dropped: the expected size is
    // that of a first start.
    QTest::newRow("a value of 100,000 characters")
        << QByteArray("[Main]\nEdit1.Text=") + QByteArray(100000, 'v') +
               "\nEdit2.Text=kept\nHeight=" + QByteArray(100000, '9') + "\n"
        << QString(2047, QLatin1Char('v')) << QStringLiteral("kept");
}

void TestWindowSettings::unreadableFileGivesDefaults() {
    QFETCH(QByteArray, content);
    QFETCH(QString, edit1);
    QFETCH(QString, edit2);

    QStringList expected;
    {
        // A window without a file supplies the expected defaults, so this test need not repeat
        // them. It is gone before the bad file is written.
        TSorvaneMain firstStart;
        showAndWait(firstStart);
        expected = shownSettings(firstStart);
    }
    // Just the two edits may differ from a first start. The "=" in the pattern keeps Edit1 from
    // matching a longer name that begins the same way.
    expected.replaceInStrings(QRegularExpression(QStringLiteral("^Edit1=.*")),
                              QStringLiteral("Edit1=") + edit1);
    expected.replaceInStrings(QRegularExpression(QStringLiteral("^Edit2=.*")),
                              QStringLiteral("Edit2=") + edit2);

    writeAll(m_iniPath, content);
    TSorvaneMain window;
    showAndWait(window);
    QCOMPARE(shownSettings(window), expected);
    // Such a file is no reason to keep the window open.
    QVERIFY(window.close());
}

// A tab's page is made when it is first shown: the window starts with the stored tab's page alone.
// The other pages' settings are loaded all the same, are what the batch runs with, are saved
// unchanged, and are shown once their page is made.
void TestWindowSettings::pagesNotShownKeepTheirSettings_data() {
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("made");    // the one page made at the start
    QTest::addColumn<QString>("notMade"); // a control of a page not made
    QTest::newRow("lossless tab") << 0 << "Edit2"
                                  << "Edit5";
    QTest::newRow("unpack tab") << 2 << "Edit7"
                                << "Edit2";
}

void TestWindowSettings::pagesNotShownKeepTheirSettings() {
    QFETCH(int, tab);
    QFETCH(QString, made);
    QFETCH(QString, notMade);
    // Holds a value for controls on several pages, so that whichever page is made at the start,
    // others have settings to lose.
    writeAll(m_iniPath, QStringLiteral("[Main]\nActivePageIndex=%1\nEdit2.Text=\"/l o/ss\"\n"
                                       "Edit4.Text=\"-x6\"\nEdit5.Text=\"/hy/b\"\n"
                                       "Edit7.Text=\"/un/pack\"\nRadioButton1=3\n")
                            .arg(tab)
                            .toUtf8());
    auto window = std::make_unique<TSorvaneMain>();
    showAndWait(*window);
    QCOMPARE(window->activeTab(), ModeTab(tab));
    QVERIFY(window->findChild<QLineEdit *>(made));
    // A control that cannot be found proves that its page was not made. These searches must come
    // before anything that switches tabs.
    QVERIFY(!window->findChild<QLineEdit *>(notMade));
    QVERIFY(!window->findChild<QLineEdit *>(QStringLiteral("GainExtraOptionsEdit")));

    const BatchOptions options = window->batchOptions();
    QCOMPARE(options.lossless.outputFolder, QStringLiteral("/l o/ss"));
    QCOMPARE(options.hybrid.extraOptions, QStringLiteral("-x6"));
    QCOMPARE(options.hybrid.outputFolder, QStringLiteral("/hy/b"));
    QCOMPARE(options.unpack.outputFolder, QStringLiteral("/un/pack"));
    // The key RadioButton1 holds the number of the chosen quality, not the state of one button: 3
    // stands for VeryHigh, and the button checked for it further down is RadioButton3.
    QCOMPARE(options.hybrid.quality, int(HybridQuality::VeryHigh));
    QVERIFY(window->close());
    const QByteArray saved = fileContents(m_iniPath);
    for (const char *line : {"Edit2.Text=\"/l o/ss\"", "Edit4.Text=\"-x6\"", "Edit5.Text=\"/hy/b\"",
                             "Edit7.Text=\"/un/pack\"", "RadioButton1=3"})
        QVERIFY2(saved.contains(line), saved.constData());

    // Shown, a page shows the settings; changed, they are saved.
    showAndWait(*window);
    // Closing has merely hidden the window, so the same object is shown again; switching to the
    // tab now makes its page and fills it from the loaded settings.
    window->setActiveTab(1);
    QCOMPARE(control<QLineEdit>(*window, "Edit5")->text(), QStringLiteral("/hy/b"));
    QVERIFY(control<QRadioButton>(*window, "RadioButton3")->isChecked());
    // Once the page exists, its controls feed the options: the edit has to reach both
    // batchOptions() and the next save, in place of the loaded "-x6".
    control<QLineEdit>(*window, "Edit4")->setText(QStringLiteral("-x4"));
    QCOMPARE(window->batchOptions().hybrid.extraOptions, QStringLiteral("-x4"));
    QVERIFY(window->close());
    const QByteArray savedAgain = fileContents(m_iniPath);
    QVERIFY2(savedAgain.contains("Edit4.Text=\"-x4\""), savedAgain.constData());
}

// Creates the QApplication before the test object, as the windows need one. The class is declared
// in a source file, so the moc output has to be included below it.
QTEST_MAIN(TestWindowSettings)
#include "tst_WindowSettings.moc"
