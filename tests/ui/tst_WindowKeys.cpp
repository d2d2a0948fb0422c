// The keyboard in the main window: Tab through the controls in reading order, the keys of the
// list and of the log window, and Enter pressing 実行.
#include "TestSupport.h"
#include "WindowTest.h"

#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

using TestSupport::waitUntil;

// Sends key presses to the main window and checks where the focus goes, which entries are left and
// whether a batch starts. Each test runs once for every row of the table that the slot of the same
// name with _data fills. The window and helpers such as appendSleepingEntries, selectRows and
// logView come from WindowTest. A test shows the window and adds entries first, then sets
// selection and focus, and only then presses keys, because the buttons' enabled state depends on
// the entries and the selection.
class TestWindowKeys : public WindowTest {
    Q_OBJECT

private slots:
    void tabOrder_data();
    void tabOrder();
    void keyPresses_data();
    void keyPresses();
    void deleteGoesOnDownTheList_data();
    void deleteGoesOnDownTheList();
    void enterPressesExec_data();
    void enterPressesExec();
};

// Tab leaves the list and walks the window's controls in reading order, the column top to
// bottom, the options under the list (the column's controls start higher), the tab bar, the active
// page group by group, and back to the list. Disabled and hidden controls (Break while idle, the
// other pages) are passed over.
void TestWindowKeys::tabOrder_data() {
    QTest::addColumn<int>("tab");
    QTest::addColumn<QStringList>("page"); // the controls of the active page in their order

    // Only RadioGroup1Item0 stands for its group, as Tab stops at one radio button of an exclusive
    // group and the arrow keys move within it. CheckBox5 is missing because the window keeps it
    // hidden.
    QTest::newRow("lossless")
        << int(LosslessTab)
        << QStringList{"RadioGroup1Item0",    "CheckBox1", "Edit1",        "CheckBox2",
                       "CheckBox3",           "CheckBox4", "CheckBox6",    "ReplayGainCheckBox",
                       "SplitTracksCheckBox", "Edit2",     "BrawseButton1"};
    QTest::newRow("hybrid") << int(HybridTab)
                            << QStringList{"Edit3",
                                           "RadioButton1",
                                           "CheckBox8",
                                           "Edit4",
                                           "CheckBox9",
                                           "CheckBox10",
                                           "CheckBox11",
                                           "CheckBox12",
                                           "HybridReplayGainCheckBox",
                                           "HybridSplitTracksCheckBox",
                                           "Edit5",
                                           "BrowseButton2"};
    // "出力形式" stands at the top left; the group "一般" beside it starts higher than
    // "追加オプション" under it, so it is read next.
    QTest::newRow("unpack") << int(UnpackTab) << QStringList{"UnpackFormatComboBox",
                                                             "CheckBox15",
                                                             "CheckBox16",
                                                             "CheckBox17",
                                                             "UnpackSplitTracksCheckBox",
                                                             "CheckBox14",
                                                             "Edit6",
                                                             "Edit7",
                                                             "BrowseButton3"};
    // Both groups start at the top: left before right.
    QTest::newRow("ReplayGain") << int(ReplayGainTab)
                                << QStringList{"GainExtraOptionsCheckBox", "GainExtraOptionsEdit",
                                               "AlbumGainCheckBox", "NewFilesOnlyCheckBox"};
}

void TestWindowKeys::tabOrder() {
    QFETCH(int, tab);
    QFETCH(QStringList, page);

    // QApplication::focusWidget() is null while no window of the program is active, so the walk
    // below needs an active one.
    showActive();
    m_window->setActiveTab(tab);
    // The entries enable ExecButton and the selected row enables DeleteButton; without them Tab
    // would pass over both and the list of stops would not match.
    appendSleepingEntries(2);
    m_window->listView()->selectRow(0);
    m_window->listView()->setFocus();
    QStringList visited;
    // The longest walk expected is 14 stops of the window and 12 of the hybrid page, 26 in all.
    // The limit of 40 ends the loop should Tab never come back to the list.
    for (QWidget *focus = QApplication::focusWidget(); focus && visited.size() < 40;) {
        // The tab bar is an inner child of the QTabWidget, so its parent's name, PageControl1, is
        // noted for it. Controls on a page are not direct children of the QTabWidget and go by
        // their own names.
        const auto *pages = qobject_cast<QTabWidget *>(focus->parentWidget());
        visited << (pages ? pages->objectName() : focus->objectName());
        QTest::keyClick(focus, Qt::Key_Tab);
        // Read anew after every key, so the next Tab goes to the widget that has just received the
        // focus. Coming back to the list ends the walk without noting it a second time.
        focus = QApplication::focusWidget();
        if (focus == m_window->listView())
            break;
    }
    QCOMPARE(visited, QStringList({"ListView1", "AddButton", "AddFolderButton", "DeleteButton",
                                   "ClearButton", "StayOnTopCheckBox", "AboutButton", "ExecButton",
                                   "JobsSpinBox", "ExistingComboBox", "SubfoldersCheckBox",
                                   "KeepFoldersCheckBox", "CompanionsCheckBox", "PageControl1"}) +
                          page);
}

// Keys as the user presses them on three entries 0.wav, 1.wav and 2.wav, in the list or in the
// log window of the first.
void TestWindowKeys::keyPresses_data() {
    QTest::addColumn<QString>("target"); // "ListView1" or "LogView"
    // Keys and modifiers are kept as int and cast back to their Qt types at the key press.
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<bool>("running");
    QTest::addColumn<QString>("focusAfter"); // empty: not looked at
    QTest::addColumn<QStringList>("entriesAfter");
    QTest::addColumn<bool>("logOpenAfter");

    const QStringList all = {"0.wav", "1.wav", "2.wav"};
    const int none = Qt::NoModifier;
    QTest::newRow("Delete removes the selected rows")
        << "ListView1" << int(Qt::Key_Delete) << none << QList<int>{0, 2} << false << "ListView1"
        << QStringList{"1.wav"} << false;
    QTest::newRow("Delete with nothing selected, 削除 disabled: nothing")
        << "ListView1" << int(Qt::Key_Delete) << none << QList<int>{} << false << "ListView1" << all
        << false;
    QTest::newRow("Delete during a batch, as 削除 does")
        << "ListView1" << int(Qt::Key_Delete) << none << QList<int>{1} << true << "ListView1"
        << QStringList{"0.wav", "2.wav"} << false;
    QTest::newRow("Tab leaves the list for the next control, not the next cell")
        << "ListView1" << int(Qt::Key_Tab) << none << QList<int>{0} << false << "AddButton" << all
        << false;
    // Qt reports Shift+Tab as Key_Backtab with the Shift modifier, not as Key_Tab. BrawseButton1
    // ends the lossless page, the one active at the start.
    QTest::newRow("Shift+Tab from the list to the last control")
        << "ListView1" << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << QList<int>{0} << false
        << "BrawseButton1" << all << false;
    QTest::newRow("Escape closes the log window")
        << "LogView" << int(Qt::Key_Escape) << none << QList<int>{} << false << "" << all << false;
    QTest::newRow("Ctrl+W closes the log window")
        << "LogView" << int(Qt::Key_W) << int(Qt::ControlModifier) << QList<int>{} << false << ""
        << all << false;
    // Row 0 is selected in the list meanwhile, so the entry would be gone if the key reached the
    // list's own Delete.
    QTest::newRow("Delete in the log window removes nothing")
        << "LogView" << int(Qt::Key_Delete) << none << QList<int>{0} << false << "LogView" << all
        << true;
}

void TestWindowKeys::keyPresses() {
    QFETCH(QString, target);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QList<int>, selected);
    QFETCH(bool, running);
    QFETCH(QString, focusAfter);
    QFETCH(QStringList, entriesAfter);
    QFETCH(bool, logOpenAfter);

    showActive();
    appendSleepingEntries(3);
    if (running)
        startBatch();
    QTableView *list = m_window->listView();
    selectRows(selected);
    // The button follows the selection alone, during a batch as well.
    QCOMPARE(button("DeleteButton")->isEnabled(), !selected.isEmpty());

    QWidget *receiver = list;
    if (target == QLatin1String("LogView")) {
        // Opens the log of row 0, which is found again below by the entry's name, 0.wav.
        chooseFromMenu(0, QStringLiteral("ログを表示"));
        receiver = logView(QStringLiteral("0.wav"));
        // QVERIFY leaves the test on failure, so the null pointer is not used below.
        QVERIFY(receiver);
        // It opens as the active window, as a user meets it.
        QVERIFY(waitUntil([&] { return QApplication::activeWindow() == receiver->window(); }));
    }
    // Comes after the wait for the log window, so that the focus is set in the window that is
    // active.
    receiver->setFocus();
    QTest::keyClick(receiver, Qt::Key(key), Qt::KeyboardModifiers(modifiers));

    if (!focusAfter.isEmpty())
        QCOMPARE(QApplication::focusWidget()->objectName(), focusAfter);
    QCOMPARE(entryNames(), entriesAfter);
    // logView() has to give null for a log that was closed as well as for one that was never
    // opened.
    QCOMPARE(logView(QStringLiteral("0.wav")) != nullptr, logOpenAfter);
}

void TestWindowKeys::deleteGoesOnDownTheList_data() {
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<int>("presses");
    QTest::addColumn<QStringList>("entriesAfter");
    QTest::addColumn<QList<int>>("selectedAfter");

    QTest::newRow("the next row takes its place")
        << QList<int>{1} << 1 << QStringList{"0.wav", "2.wav", "3.wav"} << QList<int>{1};
    // The first press removes 1.wav and row 1 becomes 2.wav; the second removes that, leaving
    // 3.wav selected in row 1.
    QTest::newRow("pressed again")
        << QList<int>{1} << 2 << QStringList{"0.wav", "3.wav"} << QList<int>{1};
    // Row 3 no longer exists after the removal, so the selection falls back to row 2, the new last
    // one.
    QTest::newRow("the last row: the one above it")
        << QList<int>{3} << 1 << QStringList{"0.wav", "1.wav", "2.wav"} << QList<int>{2};
    // 2.wav goes first, then 3.wav, which took its place. Row 1 is then the last one, so 1.wav
    // goes third and 0.wav remains selected.
    QTest::newRow("down to the top") << QList<int>{2} << 3 << QStringList{"0.wav"} << QList<int>{0};
    // With rows 0 and 2 gone, the selection is at row 0, where 1.wav now stands.
    QTest::newRow("rows apart: the first one's place")
        << QList<int>{0, 2} << 1 << QStringList{"1.wav", "3.wav"} << QList<int>{0};
    QTest::newRow("every row") << QList<int>{0, 1, 2, 3} << 1 << QStringList() << QList<int>{};
}

void TestWindowKeys::deleteGoesOnDownTheList() {
    QFETCH(QList<int>, selected);
    QFETCH(int, presses);
    QFETCH(QStringList, entriesAfter);
    QFETCH(QList<int>, selectedAfter);

    showActive();
    appendSleepingEntries(4);
    selectRows(selected);
    QTableView *list = m_window->listView();
    list->setFocus();
    for (int press = 0; press < presses; ++press)
        QTest::keyClick(list, Qt::Key_Delete);

    QCOMPARE(entryNames(), entriesAfter);
    QList<int> rows;
    // selectedRows() gives only rows selected in all their columns, so a single selected cell
    // would not count.
    for (const QModelIndex &index : list->selectionModel()->selectedRows())
        rows.append(index.row());
    QCOMPARE(rows, selectedAfter);
    QCOMPARE(button("DeleteButton")->isEnabled(), !selectedAfter.isEmpty());
    // The current index has to move along with the selection, as the keyboard goes on from there.
    // With an empty list there is no first() to compare with.
    if (!selectedAfter.isEmpty())
        QCOMPARE(list->currentIndex().row(), selectedAfter.first());
}

void TestWindowKeys::enterPressesExec_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("entries");
    QTest::addColumn<bool>("starts");

    QTest::newRow("list, entries") << "ListView1" << 1 << true;
    QTest::newRow("edit, entries") << "Edit1" << 1 << true;
    QTest::newRow("check box, entries") << "CheckBox2" << 1 << true;
    // Without entries ExecButton is disabled, so Enter has nothing to press.
    QTest::newRow("list, empty") << "ListView1" << 0 << false;
}

void TestWindowKeys::enterPressesExec() {
    QFETCH(QString, target);
    QFETCH(int, entries);
    QFETCH(bool, starts);

    // The key is sent straight to the widget, so the window is shown but need not be the active
    // one.
    m_window->show();
    appendSleepingEntries(entries);
    QWidget *widget = control<QWidget>(*m_window, target);
    QTest::keyClick(widget, Qt::Key_Return);
    // Break is enabled only while a batch runs, which makes it the sign that Enter started one. It
    // is looked at right after the key, so the start must not be put off.
    QCOMPARE(button("BreakButton")->isEnabled(), starts);
    if (starts) {
        // Waiting for 5% makes sure the entry is in progress when the second Enter comes. That one
        // is the keypad's key, which Qt tells apart from Return.
        QVERIFY(waitUntil([this] { return status(0) == QLatin1String("5%"); }));
        // Exec is disabled now, so Enter starts no second batch.
        QTest::keyClick(widget, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(status(0), QStringLiteral("5%"));
    }
}

// The test class is declared in this .cpp file, so the output of moc has to be included after it.
QTEST_MAIN(TestWindowKeys)
#include "tst_WindowKeys.moc"
