// The main window as a user meets it: real widgets found by their designer names, real child
// processes, the real wavpack where it can do the job.
#include "JobList.h"
#include "Main.h"
#include "MessageBoxAnswer.h"
#include "SettingsLocation.h"
#include "TemporaryConfig.h"
#include "TestSupport.h"
#include "WindowControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRawFont>
#include <QScreen>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextLayout>

#include <memory>

// The columns of optionsRoundTrip_data carry these structs, and QTest can put a type of our own in
// a column only when it is a known metatype.
Q_DECLARE_METATYPE(LosslessOptions)
Q_DECLARE_METATYPE(HybridOptions)
Q_DECLARE_METATYPE(UnpackOptions)

using TestSupport::waitUntil;

namespace {

// From top to bottom as they stand in the panel: resizeRule pairs each name by its index with a
// height in designedTops, so the two lists must keep the same order and length.
const char *const RightHandControls[] = {"AddButton",         "DeleteButton", "ClearButton",
                                         "StayOnTopCheckBox", "AboutButton",  "BreakButton",
                                         "ExecButton"};

// Enabled states in the order Add, Delete, Clear, stay on top, About, Break, Exec, as "1"/"0".
const char *const RuledButtons[] = {"AddButton",         "DeleteButton", "ClearButton",
                                    "StayOnTopCheckBox", "AboutButton",  "BreakButton",
                                    "ExecButton"};

// Takes the URLs the window asks the desktop to open.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    // QDesktopServices finds this slot by the name "open" at run time. A rename would still
    // compile, and entryContextMenu would then catch no URL.
    void open(const QUrl &url) { urls << url; }
};

} // namespace

// Each test, and each data row, gets a folder and a window of its own from init and gives them up
// in cleanup. Most tests put entries in the list whose fake tool follows a plan file next to the
// entry, click Exec, and wait until the status column shows that the child has reported. The Break
// button is the sign of a running batch throughout: enabled from the start of the batch until it
// has ended.
class TestMainWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void creationState();
    void tabOrder_data();
    void tabOrder();
    void keyPresses_data();
    void keyPresses();
    void logWindowOpensOverTheWindow_data();
    void logWindowOpensOverTheWindow();
    void buttonRules_data();
    void buttonRules();
    void statusWriteLeavesButtons();
    void resizeRule_data();
    void resizeRule();
    void minimumSize();
    void enterPressesExec_data();
    void enterPressesExec();
    void hiddenBoxesStayHidden();
    void optionsRoundTrip_data();
    void optionsRoundTrip();
    void stayOnTop();
    void aboutBox();
    void wholeBatchWithWavpack();
    void existingFilesThroughTheWindow();
    void breakThroughWindow();
    void missingToolShowsExceptionBox();
    void closeWhileRunning_data();
    void closeWhileRunning();
    void failureReasonWhereTheUserLooks();
    void entryContextMenu();
    void totalProgressInBarAndTitle();
    void burstOfProgressShowsItsLast();
    void closeWithoutAsking_data();
    void closeWithoutAsking();
    void rendersJapaneseCaptions();

private:
    QPushButton *button(const char *name) const { return control<QPushButton>(*m_window, name); }
    QString enabledStates() const;
    // Shows the window as the active one, as keys reach it from a user.
    void showActive();
    QStringList entryNames() const;
    // Entries 0.wav, 1.wav, ... whose fake tool sleeps until broken off, or on when it ignores
    // the break.
    void appendSleepingEntries(int count, bool ignoreBreak = false);
    void startBatch();
    void selectRows(const QList<int> &rows);
    void breakAndWait();
    QString status(int row) const;
    QString tooltip(int row) const;
    // Right-clicks the entry at row, as a user opens its menu, and chooses the item text.
    void chooseFromMenu(int row, const QString &text);
    QPlainTextEdit *logView(const QString &name) const;

    // Lives as long as the test object, across all tests; closeWithoutAsking looks for the saved
    // settings below its path.
    TemporaryConfig m_config;
    // Declared before the window, so that even without cleanup the window would be destroyed first
    // and the folder its entries lie in after it.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TSorvaneMain> m_window;
};

void TestMainWindow::initTestCase() {
    // A window closed by a test must not end the test program.
    QApplication::setQuitOnLastWindowClosed(false);
}

// Runs before each data row too, so no row sees the entries or options of another. A failed check
// here makes QTest skip the test itself.
void TestMainWindow::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // Every window starts as at a first start, whatever an earlier test's close saved.
    QFile::remove(settingsFilePath());
    m_window = std::make_unique<TSorvaneMain>();
}

// Runs after a failed test as well, which may have stopped with its batch still going. The batch
// is broken off first, so no sleeping tool is left, then the window goes, and last the folder its
// entries lie in. closeWithoutAsking destroys the window itself, hence the check for null.
void TestMainWindow::cleanup() {
    if (m_window && button("BreakButton")->isEnabled())
        breakAndWait();
    m_window.reset();
    m_dir.reset();
}

// Gives one digit for each name in RuledButtons, in that order. "1011101" reads: Add on, Delete
// off, Clear, stay on top and About on, Break off, Exec on, which is an idle window with entries
// and no selection. It asks for the enabled state, not the visible one, so it also works before
// the window is shown.
QString TestMainWindow::enabledStates() const {
    QString states;
    for (const char *name : RuledButtons)
        states +=
            control<QWidget>(*m_window, name)->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
    return states;
}

// QApplication::focusWidget() is null while no window of the program is active, so the tests that
// follow the focus start here. As in the other helpers, a failed QVERIFY leaves only the helper:
// the test is marked as failed but runs on.
void TestMainWindow::showActive() {
    m_window->show();
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

QStringList TestMainWindow::entryNames() const {
    QStringList names;
    for (int row = 0; row < m_window->jobList()->count(); ++row)
        names << m_window->jobList()->entry(row).name;
    return names;
}

// Switches the whole window to the fake tools, even with a count of 0, so entries that were there
// before go through them too. The names start at 0.wav with every call; a second call in one test
// would add the same paths again. No wav file is written, only the plan, and it is there before
// its entry is added.
void TestMainWindow::appendSleepingEntries(int count, bool ignoreBreak) {
    m_window->setToolPaths(TestSupport::fakeTools());
    for (int i = 0; i < count; ++i) {
        const QString path = m_dir->filePath(QStringLiteral("%1.wav").arg(i));
        // The tool reports 5%, which the tests wait for as the sign that it runs, and then sleeps
        // far longer than a test needs. The doubled backslash puts the two characters \n into the
        // plan, and the tool turns them into a line end.
        QStringList plan = {QStringLiteral("err creating x.wv,   5% done...\\n"),
                            QStringLiteral("sleep 30000"), QStringLiteral("exit 0")};
        // First in the plan, so that the tool already ignores the break when its 5% shows and a
        // test goes on to break it off.
        if (ignoreBreak)
            plan.prepend(QStringLiteral("ignore-int"));
        TestSupport::writePlan(path + QStringLiteral(".plan"), plan);
        m_window->jobList()->append(path);
    }
}

// The click starts the batch before it returns, so Break is checked without a wait. The child has
// not reported anything yet at that point; a test that needs it running waits for "5%" afterwards.
// Exec must be enabled, so there has to be an entry.
void TestMainWindow::startBatch() {
    QTest::mouseClick(button("ExecButton"), Qt::LeftButton);
    QVERIFY(button("BreakButton")->isEnabled());
}

// Adds the rows to what is selected already, where selectRow() would replace it, so {0, 2} gives
// two separate rows. An empty list changes nothing.
void TestMainWindow::selectRows(const QList<int> &rows) {
    QTableView *list = m_window->listView();
    for (int row : rows)
        list->selectionModel()->select(list->model()->index(row, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

// The click only asks for the break. The batch is over when its children have ended, and Break
// goes disabled then. The wait keeps the event loop going, which the window needs to hear of that
// end.
void TestMainWindow::breakAndWait() {
    QTest::mouseClick(button("BreakButton"), Qt::LeftButton);
    QVERIFY(waitUntil([this] { return !button("BreakButton")->isEnabled(); }));
}

// Read through the view's model, as the text the user sees in the cell. An entry that no batch has
// got to gives an empty string.
QString TestMainWindow::status(int row) const {
    QAbstractItemModel *model = m_window->listView()->model();
    return model->data(model->index(row, JobList::StatusColumn)).toString();
}

// The tooltip of the same cell that status() reads; it holds the reason when an entry failed, was
// skipped or was broken off.
QString TestMainWindow::tooltip(int row) const {
    QAbstractItemModel *model = m_window->listView()->model();
    return model->data(model->index(row, JobList::StatusColumn), Qt::ToolTipRole).toString();
}

// A simulated right click brings no context menu event with it, so that event is sent by hand
// after the click, at the same spot. The menu must open without blocking: it is looked up only
// after sendEvent() has returned. The row has to be in the visible part of the list, as the clicks
// go to the middle of its first cell.
void TestMainWindow::chooseFromMenu(int row, const QString &text) {
    QWidget *viewport = m_window->listView()->viewport();
    const QPoint pos =
        m_window->listView()->visualRect(m_window->listView()->model()->index(row, 0)).center();
    QTest::mouseClick(viewport, Qt::RightButton, {}, pos);
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, viewport->mapToGlobal(pos));
    QApplication::sendEvent(viewport, &event);
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    QVERIFY(menu);
    QStringList items;
    for (QAction *action : menu->actions())
        items << action->text();
    // The empty text belongs to the separator, which is an action as well. So the positions in
    // items are those in actions(), and the index found for a text picks the right action.
    QCOMPARE(items, (QStringList{QStringLiteral("ログを表示"), QStringLiteral("フォルダを開く"),
                                 QString(), QStringLiteral("削除")}));
    QAction *chosen = menu->actions().at(items.indexOf(text));
    QVERIFY(chosen->isEnabled());
    // Triggering an action from code does not close its menu. It is hidden first, as after a
    // user's click, so that no popup is left holding the keyboard and mouse when the action opens
    // a window.
    menu->hide();
    chosen->trigger();
}

// The log windows are children of the main window, so one search finds them all. A closed one may
// still exist, so only a visible one counts, and null means that no log is open for that name. The
// name is looked for anywhere in the title: "0.wav" would match "10.wav" too, so tests with log
// windows keep to fewer than ten entries.
QPlainTextEdit *TestMainWindow::logView(const QString &name) const {
    for (auto *view : m_window->findChildren<QPlainTextEdit *>(QStringLiteral("LogView"))) {
        if (view->window()->isVisible() && view->window()->windowTitle().contains(name))
            return view;
    }
    return nullptr;
}

// Looks at the window before it is ever shown, so these are the values the form and the
// constructor leave behind, with no settings file to change them.
void TestMainWindow::creationState() {
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Sorvane"));
    QCOMPARE(m_window->objectName(), QStringLiteral("SorvaneMain"));
    QVERIFY(!m_window->windowIcon().isNull());
    QCOMPARE(m_window->font().pointSize(), 8);
    // Add, stay on top and About are enabled. The other four need an entry, a selection or a
    // running batch.
    QCOMPARE(enabledStates(), QStringLiteral("1001100"));

    auto *tabs = control<QTabWidget>(*m_window, "PageControl1");
    // The pages keep this height whatever the window's size; resizeRule takes the same 250 off the
    // window's height to get the panel's.
    QCOMPARE(tabs->height(), 250);
    QCOMPARE(tabs->count(), 3);
    QCOMPARE(tabs->tabText(0), QStringLiteral("ロスレス"));
    QCOMPARE(tabs->tabText(1), QStringLiteral("ハイブリッド"));
    QCOMPARE(tabs->tabText(2), QStringLiteral("アンパック"));
    QCOMPARE(m_window->activeTab(), int(LosslessTab));

    QTableView *list = control<QTableView>(*m_window, "ListView1");
    QCOMPARE(list, m_window->listView());
    QCOMPARE(list->model(), m_window->jobList());
    QVERIFY(list->showGrid());
    QVERIFY(!list->verticalHeader()->isVisible());
    QCOMPARE(list->selectionMode(), QAbstractItemView::ExtendedSelection);
    QCOMPARE(list->selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(list->editTriggers(), QAbstractItemView::NoEditTriggers);
    const QStringList captions = {QStringLiteral("名前"), QStringLiteral("フォルダ"),
                                  QStringLiteral("状態")};
    for (int column = 0; column < 3; ++column)
        QCOMPARE(list->model()->headerData(column, Qt::Horizontal).toString(), captions[column]);
    // The header class of the list's own keeps what the form set: shown, clickable sections (a
    // click selects the column), never highlighted, the last section not stretched.
    const QHeaderView *header = list->horizontalHeader();
    // Asked with isHidden(), which tells whether the header itself was hidden; isVisible() is
    // false for everything in a window not shown yet.
    QVERIFY(!header->isHidden());
    QVERIFY(header->sectionsClickable());
    QVERIFY(!header->highlightSections());
    QVERIFY(!header->stretchLastSection());
    QCOMPARE(header->defaultAlignment(), Qt::AlignLeft | Qt::AlignVCenter);
    // A header with a size hint of its own must still leave room around the text, not just the
    // bare height of the font.
    QVERIFY(header->sizeHint().height() > header->fontMetrics().height());

    auto *jobs = control<QSpinBox>(*m_window, "JobsSpinBox");
    QCOMPARE(jobs->minimum(), 1);
    QCOMPARE(jobs->maximum(), 16);
    QCOMPARE(jobs->value(), 1);
    QCOMPARE(control<QLabel>(*m_window, "JobsLabel")->text(), QStringLiteral("同時実行数"));
    QCOMPARE(control<QLabel>(*m_window, "JobsLabel")->buddy(), jobs);
    QCOMPARE(control<QProgressBar>(*m_window, "TotalProgressBar")->value(), 0);
    auto *existing = control<QComboBox>(*m_window, "ExistingComboBox");
    QCOMPARE(control<QLabel>(*m_window, "ExistingLabel")->text(), QStringLiteral("既存のファイル"));
    QCOMPARE(control<QLabel>(*m_window, "ExistingLabel")->buddy(), existing);
    QStringList choices;
    for (int i = 0; i < existing->count(); ++i)
        choices << existing->itemText(i);
    // The order matters beyond the looks: optionsRoundTrip expects the index of a choice to be the
    // number of its ExistingFiles value.
    QCOMPARE(choices, QStringList({"上書きする", "スキップする", "両方残す"}));
    QCOMPARE(existing->currentIndex(), 0);

    auto *modes = control<QGroupBox>(*m_window, "RadioGroup1");
    QCOMPARE(modes->title(), QStringLiteral("モード"));
    QStringList items;
    // The children come in the order they were added to the group, which is also the numbering of
    // RadioGroup1Item0 to 3 and of LosslessOptions::mode.
    for (QRadioButton *item : modes->findChildren<QRadioButton *>())
        items << item->text();
    QCOMPARE(items, QStringList({"Fast", "Normal", "High", "Very high"}));
}

// Tab leaves the list and walks the window's controls in reading order, the column top to
// bottom, the tab bar, the active page group by group, and back to the list. Disabled and hidden
// controls (Break while idle, the other pages) are passed over.
void TestMainWindow::tabOrder_data() {
    QTest::addColumn<int>("tab");
    QTest::addColumn<QStringList>("page"); // the controls of the active page in their order

    // Radio buttons that exclude each other are a single stop for Tab, so one item stands for the
    // whole group here, as RadioButton1 does on the hybrid page.
    QTest::newRow("lossless") << int(LosslessTab)
                              << QStringList{"RadioGroup1Item0", "CheckBox1", "Edit1",
                                             "CheckBox2",        "CheckBox3", "CheckBox4",
                                             "CheckBox6",        "Edit2",     "BrawseButton1"};
    QTest::newRow("hybrid") << int(HybridTab)
                            << QStringList{"Edit3",     "RadioButton1", "CheckBox8",  "Edit4",
                                           "CheckBox9", "CheckBox10",   "CheckBox11", "CheckBox12",
                                           "Edit5",     "BrowseButton2"};
    QTest::newRow("unpack") << int(UnpackTab)
                            << QStringList{"CheckBox14", "Edit6", "CheckBox15",   "CheckBox16",
                                           "CheckBox17", "Edit7", "BrowseButton3"};
}

// Two entries and a selected row enable Delete, Clear and Exec, so Tab stops at them. Break stays
// disabled without a batch and is missing from the expected list.
void TestMainWindow::tabOrder() {
    QFETCH(int, tab);
    QFETCH(QStringList, page);

    showActive();
    m_window->setActiveTab(tab);
    appendSleepingEntries(2);
    m_window->listView()->selectRow(0);
    m_window->listView()->setFocus();
    QStringList visited;
    // Follows the real focus from one key press to the next. The limit of 40 ends the loop when
    // the focus never gets back to the list, and a lost focus (null) ends it too; either way the
    // comparison below shows how far it came.
    for (QWidget *focus = QApplication::focusWidget(); focus && visited.size() < 40;) {
        // The tab bar is an inner widget of QTabWidget with a name given by Qt, so its owner's
        // name is noted instead. The controls on the pages lie deeper and have another parent.
        const auto *pages = qobject_cast<QTabWidget *>(focus->parentWidget());
        visited << (pages ? pages->objectName() : focus->objectName());
        QTest::keyClick(focus, Qt::Key_Tab);
        focus = QApplication::focusWidget();
        // Back at the start: the list is not noted a second time.
        if (focus == m_window->listView())
            break;
    }
    QCOMPARE(visited, QStringList({"ListView1", "AddButton", "DeleteButton", "ClearButton",
                                   "StayOnTopCheckBox", "AboutButton", "ExecButton", "JobsSpinBox",
                                   "ExistingComboBox", "PageControl1"}) +
                          page);
}

// Keys as the user presses them on three entries 0.wav, 1.wav and 2.wav, in the list or in the
// log window of the first.
void TestMainWindow::keyPresses_data() {
    QTest::addColumn<QString>("target"); // "ListView1" or "LogView"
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
    // One entry runs at a time here, so with 0.wav running the removed 1.wav is still waiting.
    QTest::newRow("Delete during a batch, as 削除 does")
        << "ListView1" << int(Qt::Key_Delete) << none << QList<int>{1} << true << "ListView1"
        << QStringList{"0.wav", "2.wav"} << false;
    // By default a QTableView keeps Tab for itself and moves from cell to cell, which would trap a
    // keyboard user in the list.
    QTest::newRow("Tab leaves the list for the next control, not the next cell")
        << "ListView1" << int(Qt::Key_Tab) << none << QList<int>{0} << false << "AddButton" << all
        << false;
    // Qt reports Shift+Tab as Key_Backtab with Shift held. The last control is the last one of the
    // lossless page, which is the active page at a first start.
    QTest::newRow("Shift+Tab from the list to the last control")
        << "ListView1" << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << QList<int>{0} << false
        << "BrawseButton1" << all << false;
    // Where the focus goes once a window has closed is up to the window system, so it is left
    // unchecked here.
    QTest::newRow("Escape closes the log window")
        << "LogView" << int(Qt::Key_Escape) << none << QList<int>{} << false << "" << all << false;
    QTest::newRow("Ctrl+W closes the log window")
        << "LogView" << int(Qt::Key_W) << int(Qt::ControlModifier) << QList<int>{} << false << ""
        << all << false;
    // Row 0 stays selected in the list, so a key that got through to the main window would remove
    // 0.wav.
    QTest::newRow("Delete in the log window removes nothing")
        << "LogView" << int(Qt::Key_Delete) << none << QList<int>{0} << false << "LogView" << all
        << true;
}

// The batch, the selection and the log window are set up in this order, then the one key is sent
// to the list or the log. What is compared afterwards is the focus, the entries left and whether
// the log window is still open.
void TestMainWindow::keyPresses() {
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
    // Checked before the menu is opened, as its right click can change the selection. For the row
    // with nothing selected this proves that Delete really is disabled when its key is pressed.
    QCOMPARE(button("DeleteButton")->isEnabled(), !selected.isEmpty());

    QWidget *receiver = list;
    if (target == QLatin1String("LogView")) {
        chooseFromMenu(0, QStringLiteral("ログを表示"));
        receiver = logView(QStringLiteral("0.wav"));
        QVERIFY(receiver);
        // It opens as the active window, as a user meets it.
        QVERIFY(waitUntil([&] { return QApplication::activeWindow() == receiver->window(); }));
    }
    receiver->setFocus();
    QTest::keyClick(receiver, Qt::Key(key), Qt::KeyboardModifiers(modifiers));

    if (!focusAfter.isEmpty())
        QCOMPARE(QApplication::focusWidget()->objectName(), focusAfter);
    QCOMPARE(entryNames(), entriesAfter);
    QCOMPARE(logView(QStringLiteral("0.wav")) != nullptr, logOpenAfter);
}

void TestMainWindow::logWindowOpensOverTheWindow_data() {
    QTest::addColumn<bool>("atScreenEdge");
    QTest::newRow("window on the screen: centred on it") << false;
    QTest::newRow("window at the screen's right edge: kept on the screen") << true;
}

// The main window is placed first and the log opened from the menu after that, so the log's place
// can only come from where the window is at that time. All rectangles include the window frames.
void TestMainWindow::logWindowOpensOverTheWindow() {
    QFETCH(bool, atScreenEdge);

    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    const QRect screen = m_window->screen()->availableGeometry();
    // On a screen 800 pixels wide right() is 799, so at the edge the window starts at 599 and most
    // of it lies outside. In the other case the frame's top left is moved by the distance from the
    // frame's centre to the screen's.
    const QPoint place = atScreenEdge ? QPoint(screen.right() - 200, screen.top())
                                      : screen.center() - m_window->frameGeometry().center() +
                                            m_window->frameGeometry().topLeft();
    m_window->move(place);
    // The move may be carried out by the window system later; opening the log before that would
    // compare it with a place the window had not reached.
    QVERIFY(waitUntil([&] { return m_window->frameGeometry().topLeft() == place; }));
    appendSleepingEntries(1);
    chooseFromMenu(0, QStringLiteral("ログを表示"));
    QPlainTextEdit *view = logView(QStringLiteral("0.wav"));
    QVERIFY(view);
    QVERIFY(QTest::qWaitForWindowExposed(view->window()));

    const QRect log = view->window()->frameGeometry();
    const QRect main = m_window->frameGeometry();
    // A failure names the log's position and size, as the plain check would only say false.
    QVERIFY2(screen.contains(log), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                  .arg(log.x())
                                                  .arg(log.y())
                                                  .arg(log.width())
                                                  .arg(log.height())));
    if (atScreenEdge) {
        // Centred on a window that is mostly off the screen, the log would stick out on the right.
        // It must be pushed back just far enough to touch the edge, and so still lie partly over
        // the window.
        QCOMPARE(log.right(), screen.right());
        QVERIFY(log.intersects(main));
    } else {
        // A centre is rounded to whole pixels, so an odd and an even size can differ by one.
        // Across and down together may add up to no more than that.
        QVERIFY((log.center() - main.center()).manhattanLength() <= 1);
    }
}

// Each row sets up entries, batch and selection, does one action and gives the seven states
// expected after it. Add, stay on top and About are on in all rows; Delete follows the selection,
// Clear the entries, Break the batch, and Exec needs entries and no batch.
void TestMainWindow::buttonRules_data() {
    QTest::addColumn<int>("entries");
    QTest::addColumn<bool>("running");
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<QString>("action");
    // Add, Delete, Clear, stay on top, About, Break, Exec.
    QTest::addColumn<QString>("expected");

    QTest::newRow("empty") << 0 << false << QList<int>{} << ""
                           << "1001100";
    QTest::newRow("entries") << 2 << false << QList<int>{} << ""
                             << "1011101";
    QTest::newRow("selection") << 2 << false << QList<int>{1} << ""
                               << "1111101";
    QTest::newRow("selection removed") << 2 << false << QList<int>{1} << "deselect"
                                       << "1011101";
    QTest::newRow("added to empty") << 0 << false << QList<int>{} << "add"
                                    << "1011101";
    QTest::newRow("some deleted") << 3 << false << QList<int>{1} << "delete"
                                  << "1011101";
    QTest::newRow("all deleted") << 2 << false << QList<int>{0, 1} << "delete"
                                 << "1001100";
    QTest::newRow("cleared") << 2 << false << QList<int>{} << "clear"
                             << "1001100";
    QTest::newRow("running") << 2 << true << QList<int>{} << ""
                             << "1011110";
    // Delete is on although the batch runs: entries may be removed under way.
    QTest::newRow("running, selection") << 2 << true << QList<int>{1} << ""
                                        << "1111110";
    QTest::newRow("running, added") << 1 << true << QList<int>{} << "add"
                                    << "1011110";
    QTest::newRow("running, deleted") << 3 << true << QList<int>{2} << "delete"
                                      << "1011110";
    // The list is empty but the batch has not ended, so Break stays on and Clear goes off.
    QTest::newRow("running, cleared") << 2 << true << QList<int>{} << "clear"
                                      << "1001110";
}

// The states are compared straight after the action, without a wait, so the window has to apply
// its rules within the change itself. The added entry has no plan, which does no harm: one entry
// runs at a time and the first one sleeps, so its turn never comes.
void TestMainWindow::buttonRules() {
    QFETCH(int, entries);
    QFETCH(bool, running);
    QFETCH(QList<int>, selected);
    QFETCH(QString, action);
    QFETCH(QString, expected);

    m_window->show();
    appendSleepingEntries(entries);
    if (running)
        startBatch();
    QTableView *list = m_window->listView();
    selectRows(selected);

    if (action == QLatin1String("deselect"))
        list->clearSelection();
    else if (action == QLatin1String("add"))
        m_window->jobList()->append(m_dir->filePath(QStringLiteral("added.wav")));
    else if (action == QLatin1String("delete"))
        QTest::mouseClick(button("DeleteButton"), Qt::LeftButton);
    else if (action == QLatin1String("clear"))
        QTest::mouseClick(button("ClearButton"), Qt::LeftButton);

    QCOMPARE(enabledStates(), expected);
    // Makes sure the click removed the selected rows and no others, as "1011101" would fit any
    // number of entries left. With 3 entries and one selected, 2 stay.
    if (action == QLatin1String("delete"))
        QCOMPARE(m_window->jobList()->count(), entries - int(selected.size()));
}

// The rules enable About in every state, so it stays disabled only as long as they have not run. A
// status write must leave it so; selecting a row must then bring it back, which proves that the
// trick works at all.
void TestMainWindow::statusWriteLeavesButtons() {
    m_window->show();
    appendSleepingEntries(1);
    // A button set against the rules shows whether the rules ran.
    button("AboutButton")->setEnabled(false);
    m_window->jobList()->setStatus(0, JobStatus::percentage(u"45"));
    QVERIFY(!button("AboutButton")->isEnabled());
    m_window->listView()->selectRow(0);
    QVERIFY(button("AboutButton")->isEnabled());
}

void TestMainWindow::resizeRule_data() {
    QTest::addColumn<QSize>("size");
    // 626 is the least height minimumSize allows, so the column of controls has its tightest fit
    // here.
    QTest::newRow("designed width, minimum height") << QSize(624, 626);
    QTest::newRow("large") << QSize(1100, 900);
}

// Checks the hand-made layout in numbers: the pages keep their height at the bottom, the panel
// takes the rest, the column stays at the panel's right edge and the list fills what is left.
void TestMainWindow::resizeRule() {
    QFETCH(QSize, size);
    m_window->show();
    m_window->resize(size);
    QVERIFY(waitUntil([&] { return m_window->size() == size; }));
    QCoreApplication::processEvents();

    auto *panel = control<QWidget>(*m_window, "Panel1");
    // At a height of 626 the panel is 376 high and the pages take the 250 below it.
    QCOMPARE(panel->geometry(), QRect(0, 0, size.width(), size.height() - 250));
    QCOMPARE(control<QWidget>(*m_window, "PageControl1")->geometry().bottom(), size.height() - 1);

    // Fixed distances from the panel's top, whatever the window's size, in the order of
    // RightHandControls.
    const int designedTops[] = {8, 39, 69, 100, 123, 154, 185};
    for (int i = 0; i < 7; ++i) {
        QWidget *widget = control<QWidget>(*m_window, RightHandControls[i]);
        // Each control ends 8 pixels before the panel's right edge, whatever its own width.
        QCOMPARE(widget->x(), panel->width() - widget->width() - 8);
        QCOMPARE(widget->y(), designedTops[i]);
    }
    // Below Exec, one under the other, by the same rule.
    int below = button("ExecButton")->geometry().bottom();
    for (const char *name :
         {"JobsLabel", "JobsSpinBox", "ExistingLabel", "ExistingComboBox", "TotalProgressBar"}) {
        QWidget *widget = control<QWidget>(*m_window, name);
        QCOMPARE(widget->x(), panel->width() - widget->width() - 8);
        QVERIFY2(widget->y() > below, name);
        below = widget->geometry().bottom();
    }
    // The last control must fit in the panel, or the pages below would cover it.
    QVERIFY(below < panel->height());
    QTableView *list = m_window->listView();
    QCOMPARE(list->pos(), QPoint(7, 9));
    // The 24 are the 7 pixels left of the list, 9 between the list and the buttons, and 8 at the
    // right edge.
    QCOMPARE(list->width(), panel->width() - button("AddButton")->width() - 24);
    // The summary line under the list, as wide, ends where the list ended as designed.
    auto *summary = control<QLabel>(*m_window, "SummaryLabel");
    QCOMPARE(summary->height(), 13);
    // With a panel 376 high the list is 376 - 16 - 13 - 3 = 344 high and covers rows 9 to 352.
    // Three rows stay free, the summary line covers 356 to 368, and 368 is 8 less than the panel's
    // height.
    QCOMPARE(list->height(), panel->height() - 16 - summary->height() - 3);
    QCOMPARE(summary->geometry(),
             QRect(7, list->geometry().bottom() + 4, list->width(), summary->height()));
    QCOMPARE(summary->geometry().bottom(), panel->height() - 8);
    // The column stays clear of the list and its line.
    for (const QWidget *widget : panel->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        // Only direct children are looked at, since the x of a deeper widget counts from its own
        // parent and could not be compared with the list's edge.
        if (widget != list && widget != summary)
            QVERIFY2(widget->x() > list->geometry().right(), qPrintable(widget->objectName()));
    }
}

void TestMainWindow::minimumSize() {
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // Less than allowed in both directions, so the size that results is the minimum itself.
    m_window->resize(300, 300);
    QCoreApplication::processEvents();
    // The offscreen platform draws no frame, so the outer window is the client area.
    const QSize outer = m_window->frameGeometry().size() * m_window->devicePixelRatioF();
    QCOMPARE(outer, QSize(545, 626));
}

void TestMainWindow::enterPressesExec_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("entries");
    QTest::addColumn<bool>("starts");

    QTest::newRow("list, entries") << "ListView1" << 1 << true;
    QTest::newRow("edit, entries") << "Edit1" << 1 << true;
    QTest::newRow("check box, entries") << "CheckBox2" << 1 << true;
    QTest::newRow("list, empty") << "ListView1" << 0 << false;
}

// The key goes to a widget other than Exec, which must still start the batch from there. With an
// empty list Exec is disabled and Enter must do nothing.
void TestMainWindow::enterPressesExec() {
    QFETCH(QString, target);
    QFETCH(int, entries);
    QFETCH(bool, starts);

    m_window->show();
    appendSleepingEntries(entries);
    QWidget *widget = control<QWidget>(*m_window, target);
    QTest::keyClick(widget, Qt::Key_Return);
    QCOMPARE(button("BreakButton")->isEnabled(), starts);
    if (starts) {
        // The second key is pressed only once the child has reported, so that a restart would have
        // a running entry to disturb. Key_Enter with the keypad modifier is the Enter of the
        // number pad; the first key was the main Return.
        QVERIFY(waitUntil([this] { return status(0) == QLatin1String("5%"); }));
        // Exec is disabled now, so Enter starts no second batch.
        QTest::keyClick(widget, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(status(0), QStringLiteral("5%"));
    }
}

// Each page is made the active one before its box is checked, as a box on a page behind is not
// visible anyway. isHidden() then shows that the box itself is hidden. hidden[] goes by the page's
// number.
void TestMainWindow::hiddenBoxesStayHidden() {
    m_window->show();
    m_window->setBatchOptions(BatchOptions{});
    const char *const hidden[] = {"CheckBox5", "CheckBox13", "CheckBox18"};
    for (int tab = 0; tab < 3; ++tab) {
        m_window->setActiveTab(tab);
        QCoreApplication::processEvents();
        QCOMPARE(m_window->activeTab(), tab);
        QWidget *box = control<QWidget>(*m_window, hidden[tab]);
        QVERIFY(box->isHidden());
        QVERIFY(!box->isVisible());
        // Kept all the same, for the settings file.
        QVERIFY(control<QCheckBox>(*m_window, hidden[tab])->isChecked());
    }
}

// The rows are the defaults, a set with every field changed, and the cases in which a group of
// radio buttons has none or its last item checked.
void TestMainWindow::optionsRoundTrip_data() {
    QTest::addColumn<LosslessOptions>("lossless");
    QTest::addColumn<HybridOptions>("hybrid");
    QTest::addColumn<UnpackOptions>("unpack");
    QTest::addColumn<int>("tab");
    QTest::addColumn<int>("jobs");
    QTest::addColumn<int>("existing");

    QTest::newRow("first start") << LosslessOptions{} << HybridOptions{} << UnpackOptions{}
                                 << int(LosslessTab) << 1 << int(ExistingFiles::Replace);

    LosslessOptions lossless;
    lossless.mode = 3;
    lossless.useExtraOptions = true;
    // The blanks at both ends must come back as they are: the window may not trim the text.
    lossless.extraOptions = QStringLiteral(" -x6 ");
    lossless.deleteSource = true;
    lossless.selfExtractor = true;
    lossless.copyTimeStamp = false;
    lossless.runMinimized = false;
    lossless.rawMode = true;
    lossless.outputFolder = QStringLiteral("/tmp/out put/");
    HybridOptions hybrid;
    // An empty bit rate has to stay empty and not turn into the default.
    hybrid.bitRate = QString();
    hybrid.quality = HybridQuality::None;
    hybrid.useExtraOptions = false;
    hybrid.extraOptions = QString();
    hybrid.correctionFile = false;
    hybrid.selfExtractor = true;
    hybrid.deleteSource = true;
    hybrid.copyTimeStamp = false;
    hybrid.runMinimized = false;
    // The quotes are part of the text and must survive like any other character.
    hybrid.outputFolder = QStringLiteral("\"/a b/\"");
    UnpackOptions unpack;
    unpack.useExtraOptions = true;
    unpack.extraOptions = QStringLiteral("-m");
    unpack.verifyOnly = true;
    unpack.deleteSource = true;
    unpack.copyTimeStamp = false;
    unpack.runMinimized = false;
    unpack.outputFolder = QStringLiteral("out/");
    QTest::newRow("everything changed")
        << lossless << hybrid << unpack << int(UnpackTab) << 16 << int(ExistingFiles::KeepBoth);

    LosslessOptions noMode;
    // No item is checked for -1, and reading the options back must give -1 again, not the first
    // item.
    noMode.mode = -1;
    HybridOptions veryHigh;
    veryHigh.quality = HybridQuality::VeryHigh;
    QTest::newRow("no mode, very high")
        << noMode << veryHigh << UnpackOptions{} << int(HybridTab) << 2 << int(ExistingFiles::Skip);
}

void TestMainWindow::optionsRoundTrip() {
    QFETCH(LosslessOptions, lossless);
    QFETCH(HybridOptions, hybrid);
    QFETCH(UnpackOptions, unpack);
    QFETCH(int, tab);
    QFETCH(int, jobs);
    QFETCH(int, existing);

    // From a state that differs in every field, so each control has to be set.
    m_window->setBatchOptions({LosslessOptions{0, true, "x", true, true, false, false, true, "y"},
                               HybridOptions{"1", HybridQuality::Normal, false, "x", false, true,
                                             true, false, false, "y"},
                               UnpackOptions{true, "x", true, true, false, false, "y"},
                               tab == HybridTab ? LosslessTab : HybridTab, jobs + 1,
                               ExistingFiles((existing + 1) % 3)});

    const BatchOptions expected{lossless,     hybrid, unpack,
                                ModeTab(tab), jobs,   ExistingFiles(existing)};
    // Sets the options a second time, over the values above, so a control that the call forgets
    // keeps its old value and shows up in the comparison.
    m_window->setBatchOptions(expected);
    QVERIFY(m_window->batchOptions() == expected);
    // Storing and returning a copy would pass the comparison above, so the controls themselves are
    // looked at as well.
    QCOMPARE(m_window->activeTab(), ModeTab(tab));
    QCOMPARE(control<QSpinBox>(*m_window, "JobsSpinBox")->value(), jobs);
    QCOMPARE(control<QComboBox>(*m_window, "ExistingComboBox")->currentIndex(), existing);

    // The controls show it: the item of RadioGroup1 and the quality button.
    for (int item = 0; item < 4; ++item)
        QCOMPARE(control<QRadioButton>(*m_window, QStringLiteral("RadioGroup1Item%1").arg(item))
                     ->isChecked(),
                 item == lossless.mode);
    // The first name belongs to quality 1, hence the index quality - 1. A quality outside 1 to 3
    // leaves all three buttons unchecked.
    const char *const qualities[] = {"RadioButton1", "RadioButton2", "RadioButton3"};
    for (int quality = 1; quality <= 3; ++quality)
        QCOMPARE(control<QRadioButton>(*m_window, qualities[quality - 1])->isChecked(),
                 quality == int(hybrid.quality));
}

void TestMainWindow::stayOnTop() {
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    auto *box = control<QCheckBox>(*m_window, "StayOnTopCheckBox");
    // Clicked near the left end, on the box itself: a check box reacts only to its mark and its
    // text, and its middle may lie beyond both.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
    QVERIFY(m_window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(m_window->stayOnTop());
    // Qt hides a window when its flags are changed, so the window must have shown itself again.
    QVERIFY(m_window->isVisible());
    // The other way in, from code and not from a click: the flag and the check box have to follow
    // together.
    m_window->setStayOnTop(false);
    QVERIFY(!m_window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(!box->isChecked());
    QVERIFY(m_window->isVisible());
}

// The box is modal and keeps the click from returning until it is answered. MessageBoxAnswer
// therefore has to exist before the click; it presses the button and notes what the box showed.
void TestMainWindow::aboutBox() {
    m_window->show();
    MessageBoxAnswer answer(QMessageBox::Ok);
    QTest::mouseClick(button("AboutButton"), Qt::LeftButton);
    QVERIFY(answer.seen);
    QCOMPARE(answer.text, QStringLiteral("Sorvane v1.10"));
    QCOMPARE(answer.title, QStringLiteral("Sorvane"));
    QCOMPARE(answer.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    // With the main window as its parent the box stays in front of it and blocks the right window.
    QCOMPARE(answer.parent.data(), m_window.get());
}

// The only tool paths here are those the window starts with. notes.txt is never written to the
// disk and still ends as skipped, not as an error.
void TestMainWindow::wholeBatchWithWavpack() {
    const QString wav = m_dir->filePath(QStringLiteral("tone.wav"));
    TestSupport::writeWav(wav, 1.0);
    m_window->show();
    m_window->jobList()->append(wav);
    m_window->jobList()->append(m_dir->filePath(QStringLiteral("notes.txt")));

    QTest::mouseClick(button("ExecButton"), Qt::LeftButton);
    // Break goes disabled at the end of the batch, whatever became of the entries, so a failure
    // shows in the statuses below and not as a wait that runs out.
    QVERIFY(waitUntil([this] { return !button("BreakButton")->isEnabled(); }));

    QCOMPARE(status(0), Status::Done);
    QCOMPARE(status(1), Status::Skipped);
    QVERIFY(QFile::exists(m_dir->filePath(QStringLiteral("tone.wv"))));
    QVERIFY(button("ExecButton")->isEnabled());
}

// Goes through two of the choices with a tone.wv already there: skip it, then, after a change made
// while another batch runs, keep both. The text "OLD" in the earlier file shows at the end that
// neither batch wrote to it.
void TestMainWindow::existingFilesThroughTheWindow() {
    const QString wav = m_dir->filePath(QStringLiteral("tone.wav"));
    TestSupport::writeWav(wav, 1.0);
    const QString earlier = m_dir->filePath(QStringLiteral("tone.wv"));
    {
        QFile file(earlier);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("OLD");
    }
    m_window->show();
    m_window->jobList()->append(wav);
    auto *existing = control<QComboBox>(*m_window, "ExistingComboBox");

    // Chosen as a user does: the focus on the box, then a key.
    existing->setFocus();
    // On a closed combo box the Down key takes the next choice: from the first to the second here,
    // and to the third further down.
    QTest::keyClick(existing, Qt::Key_Down);
    QCOMPARE(existing->currentText(), QStringLiteral("スキップする"));
    QTest::mouseClick(button("ExecButton"), Qt::LeftButton);
    QVERIFY(waitUntil([this] { return !button("BreakButton")->isEnabled(); }));
    QCOMPARE(status(0), Status::Skipped);
    // The reason names the very file that stood in the way.
    QCOMPARE(tooltip(0), QStringLiteral("出力先にファイルがあります: ") + earlier);
    // Exactly the two files from before: the skipped entry leaves no partial output either.
    QCOMPARE(TestSupport::filesIn(m_dir->path()), QStringList({"tone.wav", "tone.wv"}));

    // Usable while a batch runs.
    m_window->setToolPaths(TestSupport::fakeTools());
    // This becomes row 1, below tone.wav, and keeps the batch running while the choice is changed.
    appendSleepingEntries(1);
    startBatch();
    QVERIFY(existing->isEnabled());
    QTest::keyClick(existing, Qt::Key_Down);
    QCOMPARE(m_window->batchOptions().existing, ExistingFiles::KeepBoth);
    breakAndWait();

    // The helper above switched the window to the fake tools; a real tone (2).wv needs the real
    // one.
    m_window->setToolPaths(TestSupport::realTools());
    // The sleeping entry has no wav file, so the real tool could do nothing with it.
    m_window->jobList()->remove({1});
    QTest::mouseClick(button("ExecButton"), Qt::LeftButton);
    QVERIFY(waitUntil([this] { return !button("BreakButton")->isEnabled(); }));
    // The entry was skipped before and is done now, so a new batch takes up every entry again and
    // uses the choice made during the last one.
    QCOMPARE(status(0), Status::Done);
    QVERIFY(QFile::exists(m_dir->filePath(QStringLiteral("tone (2).wv"))));
    QFile kept(earlier);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("OLD"));
}

// One entry runs at a time, so row 0 is broken off while row 1 never starts and keeps its empty
// status.
void TestMainWindow::breakThroughWindow() {
    m_window->show();
    appendSleepingEntries(2);
    startBatch();
    // Without this the break could come before the tool has even started to work.
    QVERIFY(waitUntil([this] { return status(0) == QLatin1String("5%"); }));
    breakAndWait();
    QCOMPARE(status(0), Status::Interrupted);
    QCOMPARE(status(1), QString());
    QVERIFY(button("ExecButton")->isEnabled());
}

// A tool that cannot be started is no failure of a single entry: the window shows a box and halts
// the batch. All three tools point to the missing path, so it does not matter which one the active
// page uses.
void TestMainWindow::missingToolShowsExceptionBox() {
    m_window->show();
    const QString missing = m_dir->filePath(QStringLiteral("missing/wavpack"));
    m_window->setToolPaths({missing, missing, missing});
    m_window->jobList()->append(m_dir->filePath(QStringLiteral("a.wav")));

    MessageBoxAnswer answer(QMessageBox::Ok);
    QTest::mouseClick(button("ExecButton"), Qt::LeftButton);
    QVERIFY(answer.seen);
    QCOMPARE(answer.title, QStringLiteral("例外"));
    QCOMPARE(answer.icon, QMessageBox::Critical);
    // The words come from the system or from Qt and may differ, so only their presence is checked.
    QVERIFY2(!answer.text.isEmpty(), "the failure's message is shown");
    QCOMPARE(answer.parent.data(), m_window.get());

    // Halted: Break releases the batch.
    QCOMPARE(enabledStates(), QStringLiteral("1011110"));
    // No child is running that would have to end first, so the batch is released within the click
    // and the states are compared without a wait.
    QTest::mouseClick(button("BreakButton"), Qt::LeftButton);
    QCOMPARE(enabledStates(), QStringLiteral("1011101"));
}

// The rows cover both replies with one and with three children at once, and Shift, where the reply
// is never used.
void TestMainWindow::closeWhileRunning_data() {
    QTest::addColumn<int>("jobs");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<QMessageBox::StandardButton>("reply");
    QTest::addColumn<bool>("closes");
    QTest::newRow("yes") << 1 << false << QMessageBox::Yes << true;
    QTest::newRow("no") << 1 << false << QMessageBox::No << false;
    // Shift keeps the window open before anything is asked.
    QTest::newRow("shift") << 1 << true << QMessageBox::Yes << false;
    QTest::newRow("yes, three at once") << 3 << false << QMessageBox::Yes << true;
    QTest::newRow("no, three at once") << 3 << false << QMessageBox::No << false;
}

void TestMainWindow::closeWhileRunning() {
    QFETCH(int, jobs);
    QFETCH(bool, shift);
    QFETCH(QMessageBox::StandardButton, reply);
    QFETCH(bool, closes);

    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    control<QSpinBox>(*m_window, "JobsSpinBox")->setValue(jobs);
    // One more than can run at once, so the last entry is still waiting when the window is closed.
    // For three jobs rows 0 to 2 run and row 3 waits.
    appendSleepingEntries(jobs + 1);
    startBatch();
    // Row jobs - 1 is the last of those that run at once.
    QVERIFY(waitUntil([&] { return status(jobs - 1) == QLatin1String("5%"); }));

    MessageBoxAnswer answer(reply);
    // The key goes to the native window, not to a widget, because only that way does Qt note Shift
    // as held for whoever asks for the keyboard's state. The release with no modifier below takes
    // it back, or later tests would still see Shift down.
    if (shift)
        QTest::keyPress(m_window->windowHandle(), Qt::Key_Shift, Qt::ShiftModifier);
    m_window->close();
    if (shift)
        QTest::keyRelease(m_window->windowHandle(), Qt::Key_Shift, Qt::NoModifier);
    QCOMPARE(answer.seen, !shift);
    if (!shift) {
        QCOMPARE(answer.text, QStringLiteral("処理中です。中断して終了しますか?"));
        // The designed title, not the running batch's percentage.
        QCOMPARE(answer.title, QStringLiteral("Sorvane"));
        QCOMPARE(answer.buttons, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(answer.parent.data(), m_window.get());
    }
    // Either way the window is still there while the child runs.
    QVERIFY(m_window->isVisible());

    // After Yes the window breaks the children off and closes only when they have ended, hence the
    // wait. The running entries are marked as interrupted, while the waiting one keeps its empty
    // status.
    if (closes) {
        QVERIFY(waitUntil([this] { return !m_window->isVisible(); }));
        for (int row = 0; row < jobs; ++row)
            QCOMPARE(status(row), Status::Interrupted);
        QCOMPARE(status(jobs), QString());
    } else {
        // Gives a close that comes late, against the answer, the time to show. The batch goes on
        // and is broken off by cleanup.
        QTest::qWait(100);
        QVERIFY(m_window->isVisible());
        QVERIFY(button("BreakButton")->isEnabled());
        for (int row = 0; row < jobs; ++row)
            QCOMPARE(status(row), QStringLiteral("5%"));
    }
}

// Puts a failing entry before a sleeping one, so that the reason, the tooltip and the log can be
// checked while the batch is still running, as a user would look at them.
void TestMainWindow::failureReasonWhereTheUserLooks() {
    m_window->show();
    m_window->setToolPaths(TestSupport::fakeTools());
    const QString bad = m_dir->filePath(QStringLiteral("bad.wav"));
    // The \r returns to the start of the progress line, as a tool does that writes over it. The
    // message after it must come out as a line of its own, without the percentage before it.
    TestSupport::writePlan(bad + QStringLiteral(".plan"),
                           {"err creating bad.wv,  10% done...",
                            "err \\rbad.wav: cannot read its header, giving up\\n", "exit 1"});
    m_window->jobList()->append(bad);
    appendSleepingEntries(1); // 0.wav, which runs until broken off
    startBatch();
    // One entry runs at a time, so once row 1 reports, row 0 has ended.
    QVERIFY(waitUntil([this] { return status(1) == QLatin1String("5%"); }));
    QCOMPARE(status(0), Status::Error);
    QCOMPARE(tooltip(0), QStringLiteral("bad.wav: cannot read its header, giving up"));

    // A double click shows the whole log, read-only and selectable.
    QTableView *list = m_window->listView();
    const QPoint first = list->visualRect(list->model()->index(0, 0)).center();
    // As a user's two clicks arrive: a click, then a press that the system calls double.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, first);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, first);
    QPlainTextEdit *failed = logView(QStringLiteral("bad.wav"));
    QVERIFY(failed);
    QVERIFY(failed->isReadOnly());
    QVERIFY(failed->textInteractionFlags() & Qt::TextSelectableByMouse);
    // The main window must stay usable with a log open; the menu is opened from it further down.
    QVERIFY(!failed->window()->isModal());
    QCOMPARE(failed->toPlainText(), m_window->jobList()->logText(0));
    // The line break in front shows that the overwritten progress did not stick to the message.
    // The exit code follows as a line of its own.
    QVERIFY(failed->toPlainText().contains(
        QStringLiteral("\nbad.wav: cannot read its header, giving up\n終了コード 1\n")));

    // The running entry's log follows it to its end.
    chooseFromMenu(1, QStringLiteral("ログを表示"));
    QPlainTextEdit *running = logView(QStringLiteral("0.wav"));
    QVERIFY(running);
    QVERIFY(running->toPlainText().endsWith(QStringLiteral("\ncreating x.wv,   5% done...\n")));
    breakAndWait();
    // That the user stopped it, then how the tool ended.
    const QString interrupted = QStringLiteral("中断しました\nシグナル 2 (SIGINT) で終了\n");
    // The open window gets the new lines without being opened again.
    QVERIFY(waitUntil([&] { return running->toPlainText().endsWith(interrupted); }));
    QCOMPARE(status(1), Status::Interrupted);
    // The tooltip gives the user's break as the reason, not the signal that ended the tool.
    QCOMPARE(tooltip(1), QStringLiteral("中断しました"));
}

void TestMainWindow::entryContextMenu() {
    m_window->show();
    m_window->jobList()->append(m_dir->filePath(QStringLiteral("a.wav")));
    m_window->jobList()->append(m_dir->filePath(QStringLiteral("sub folder/b.wav")));
    UrlCatcher desktop;
    // Stands in for the desktop, so no file manager opens. The handler is set for the whole
    // program and points to a local object, so it must be removed before this function ends. A
    // failed check in chooseFromMenu leaves only that helper, so the removal still comes.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &desktop, "open");
    chooseFromMenu(1, QStringLiteral("フォルダを開く"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    // The folder of the entry, with its closing slash and the space in its name, and exactly one
    // request for it.
    QCOMPARE(desktop.urls,
             QList<QUrl>{QUrl::fromLocalFile(m_dir->filePath(QStringLiteral("sub folder/")))});

    chooseFromMenu(0, QStringLiteral("削除"));
    QCOMPARE(m_window->jobList()->count(), 1);
    // Row 0 was a.wav; b.wav moves up into its place.
    QCOMPARE(m_window->jobList()->entry(0).name, QStringLiteral("b.wav"));
}

// Checks the sum over all entries with values that stand still: the tools report once and then
// wait for the gate file, so the percentages cannot move while they are compared.
void TestMainWindow::totalProgressInBarAndTitle() {
    m_window->show();
    m_window->setToolPaths(TestSupport::fakeTools());
    // Both wav entries have to run at once, or c.wav would wait for a.wav and a.wav for the gate.
    control<QSpinBox>(*m_window, "JobsSpinBox")->setValue(2);
    // Two entries that report a percentage and wait at a gate, and one skipped between.
    const QString gate = m_dir->filePath(QStringLiteral("gate"));
    const QList<std::pair<QString, QString>> entries = {
        {"a.wav", "40"}, {"b.mp3", ""}, {"c.wav", "10"}};
    for (const auto &[name, percent] : entries) {
        const QString path = m_dir->filePath(name);
        // arg() replaces %1 and leaves the second percent sign, so "40" gives "40% done". The plan
        // of b.mp3 is written like the others but not used, as that entry is skipped.
        TestSupport::writePlan(path + QStringLiteral(".plan"),
                               {QStringLiteral("err %1% done\\n").arg(percent),
                                QStringLiteral("wait ") + gate, QStringLiteral("exit 0")});
        m_window->jobList()->append(path);
    }
    auto *bar = control<QProgressBar>(*m_window, "TotalProgressBar");

    startBatch();
    QVERIFY(waitUntil([this] { return status(0) == "40%" && status(2) == "10%"; }));
    // (skipped + 40% + 10%) of three entries, with the next frame.
    QVERIFY(waitUntil([&] { return bar->value() == 50; }));
    QCOMPARE(m_window->windowTitle(), QStringLiteral("50% - Sorvane"));

    // Opening it for writing creates the empty file, and the temporary object closes it at once.
    // Both waiting tools then go on and exit.
    QFile(gate).open(QIODevice::WriteOnly);
    QVERIFY(waitUntil([this] { return !button("BreakButton")->isEnabled(); }));
    QCOMPARE(bar->value(), 100);
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Sorvane"));
}

// The bar and the title may change once a frame at most, but the last value must not get lost on
// the way. Two spies record each change from the start of the batch.
void TestMainWindow::burstOfProgressShowsItsLast() {
    m_window->show();
    m_window->setToolPaths(TestSupport::fakeTools());
    // Three percentages in one write reach the window in one read, between two frames.
    const QString gate = m_dir->filePath(QStringLiteral("gate"));
    const QString path = m_dir->filePath(QStringLiteral("a.wav"));
    TestSupport::writePlan(path + QStringLiteral(".plan"),
                           {QStringLiteral("err 10% done\\n20% done\\n30% done\\n"),
                            QStringLiteral("wait ") + gate, QStringLiteral("exit 0")});
    m_window->jobList()->append(path);
    auto *bar = control<QProgressBar>(*m_window, "TotalProgressBar");
    QSignalSpy values(bar, &QProgressBar::valueChanged);
    QSignalSpy titles(m_window.get(), &QWidget::windowTitleChanged);

    startBatch();
    QVERIFY(waitUntil([&] { return bar->value() == 30; }));
    QCOMPARE(status(0), QStringLiteral("30%"));
    QCOMPARE(m_window->windowTitle(), QStringLiteral("30% - Sorvane"));
    QFile(gate).open(QIODevice::WriteOnly);
    QVERIFY(waitUntil([this] { return !button("BreakButton")->isEnabled(); }));
    QTest::qWait(50); // a frame still pending would show here

    // Only the last of the burst was shown, and the batch's end after it; the start may have
    // shown 0% before the burst came.
    QCOMPARE(values, (QList<QList<QVariant>>{{30}, {100}}));
    QStringList shown;
    for (const QList<QVariant> &title : std::as_const(titles))
        shown << title[0].toString();
    // Whether a frame falls between the start and the first report is a matter of timing, so this
    // title is allowed but not required.
    shown.removeAll(QStringLiteral("0% - Sorvane"));
    QCOMPARE(shown, (QStringList{"30% - Sorvane", "Sorvane"}));
}

// Nothing runs in the idle rows, so their list of statuses is empty and never read.
void TestMainWindow::closeWithoutAsking_data() {
    QTest::addColumn<int>("child"); // 0 none, 1 one that breaks off, 2 one that ignores the break
    QTest::addColumn<int>("jobs");  // how many run at once
    QTest::addColumn<bool>("questionOpen"); // the close question is open when the request comes
    QTest::addColumn<bool>("shift");
    QTest::addColumn<bool>("saveFails");
    QTest::addColumn<QStringList>("statuses"); // of the two entries once the window has closed

    const QString broken = Status::Interrupted;
    QTest::newRow("idle, Shift held") << 0 << 1 << false << true << false << QStringList();
    QTest::newRow("idle, settings not writable")
        << 0 << 1 << false << false << true << QStringList();
    QTest::newRow("child breaks off")
        << 1 << 1 << false << false << false << QStringList{broken, QString()};
    QTest::newRow("two children at once break off")
        << 1 << 2 << false << false << false << QStringList{broken, broken};
    QTest::newRow("child breaks off, Shift held, settings not writable")
        << 1 << 1 << false << true << true << QStringList{broken, QString()};
    QTest::newRow("while the close question is open")
        << 1 << 1 << true << false << false << QStringList{broken, QString()};
    // Waited for a few seconds, then left behind: the window does not stay open for it.
    QTest::newRow("child ignores the break")
        << 2 << 1 << false << false << false << QStringList{QStringLiteral("5%"), QString()};
}

// The system's request to end the program: nothing is asked, whatever happens.
void TestMainWindow::closeWithoutAsking() {
    QFETCH(int, child);
    QFETCH(int, jobs);
    QFETCH(bool, questionOpen);
    QFETCH(bool, shift);
    QFETCH(bool, saveFails);
    QFETCH(QStringList, statuses);

    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    if (child != 0) {
        control<QSpinBox>(*m_window, "JobsSpinBox")->setValue(jobs);
        // Two entries in every case: with one job the second is still waiting and must keep its
        // empty status.
        appendSleepingEntries(2, child == 2);
        startBatch();
        // With two jobs both children have to be running, or the second might not have started
        // when the request comes.
        QVERIFY(waitUntil([this, jobs] {
            return status(0) == QLatin1String("5%") &&
                   (jobs == 1 || status(1) == QLatin1String("5%"));
        }));
    }
    const QString settingsPath = m_config.path() + QStringLiteral("/sorvane/sorvane.ini");
    // A file found after the close is then surely written by that close.
    QFile::remove(settingsPath);
    // A folder cannot be opened as a file, whatever rights the user running the tests has, so the
    // save is sure to fail. The warning is announced beforehand; QTest fails the test if it does
    // not come.
    if (saveFails) {
        QVERIFY(QDir().mkpath(settingsPath)); // a folder where the file belongs
        QTest::ignoreMessage(QtWarningMsg,
                             qPrintable(settingsPath + QStringLiteral(" に書き込めません")));
    }
    control<QLineEdit>(*m_window, "Edit1")->setText(QStringLiteral("closed without asking"));

    if (questionOpen) {
        QString question;
        // Called while the question is open, from inside m_window->close(). The request has to end
        // the question by itself, or close() would never return.
        const ModalAnswer<QMessageBox> asked([&](QMessageBox *box) {
            question = box->text();
            m_window->closeWithoutAsking();
        });
        m_window->close();
        // Proves that the question really was open when the request came.
        QCOMPARE(question, QStringLiteral("処理中です。中断して終了しますか?"));
    } else {
        if (shift)
            QTest::keyPress(m_window->windowHandle(), Qt::Key_Shift, Qt::ShiftModifier);
        m_window->closeWithoutAsking();
    }
    // Made only now, as the question above was expected. From here on a box of any kind fails the
    // test.
    MessageBoxAnswer none(QMessageBox::Ok);
    QVERIFY(waitUntil([this] { return !m_window->isVisible(); }));
    QVERIFY2(!none.seen, qPrintable(none.text));
    if (shift)
        QTest::keyRelease(m_window->windowHandle(), Qt::Key_Shift, Qt::NoModifier);
    // The window is closed but not destroyed yet, so its list can still be read.
    if (child != 0)
        QCOMPARE(QStringList({status(0), status(1)}), statuses);

    if (saveFails) {
        // The QFile::remove() in init cannot remove a folder, so it must not stay behind for the
        // tests that follow.
        QVERIFY(QDir(settingsPath).removeRecursively());
    } else {
        QFile settings(settingsPath);
        QVERIFY(settings.open(QIODevice::ReadOnly));
        // The text was typed just before the request, so the save took the state at the close.
        QVERIFY(settings.readAll().contains("Edit1.Text=\"closed without asking\""));
    }
    // A child left behind is broken off, and ended when it ignores that, as the window goes.
    m_window.reset();
}

// Collects the captions with the fonts they are drawn in, shapes each one and looks for glyphs
// that no font could supply. Afterwards it saves a picture of every page.
void TestMainWindow::rendersJapaneseCaptions() {
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // Puts Japanese text in the name and the folder column; the status is set in the line below.
    m_window->jobList()->append(QStringLiteral("/音楽/曲.wav"));
    m_window->jobList()->setStatus(0, JobStatus::Done);

    QList<QPair<QString, QFont>> captions;
    for (QAbstractButton *button : m_window->findChildren<QAbstractButton *>())
        captions.append({button->text(), button->font()});
    for (QGroupBox *group : m_window->findChildren<QGroupBox *>())
        captions.append({group->title(), group->font()});
    for (QLabel *label : m_window->findChildren<QLabel *>())
        captions.append({label->text(), label->font()});
    auto *tabs = control<QTabWidget>(*m_window, "PageControl1");
    for (int tab = 0; tab < tabs->count(); ++tab)
        captions.append({tabs->tabText(tab), tabs->font()});
    QAbstractItemModel *model = m_window->listView()->model();
    for (int column = 0; column < model->columnCount(); ++column) {
        captions.append({model->headerData(column, Qt::Horizontal).toString(),
                         m_window->listView()->horizontalHeader()->font()});
        captions.append({model->index(0, column).data().toString(), m_window->listView()->font()});
    }

    int japanese = 0;
    for (const auto &[caption, font] : std::as_const(captions)) {
        if (caption.isEmpty())
            continue;
        // Shaped as the widget draws it, fallback fonts included: glyph 0 is the empty box.
        QTextLayout layout(caption, font);
        // A QTextLayout has glyphs only after a line has been laid out between these two calls.
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        int glyphs = 0;
        for (const QGlyphRun &run : layout.glyphRuns()) {
            for (quint32 glyph : run.glyphIndexes()) {
                // The message names the font of this run, which may be a fallback and not the one
                // the widget asked for.
                QVERIFY2(glyph != 0, qPrintable(QStringLiteral("no glyph in \"%1\" (font %2)")
                                                    .arg(caption, run.rawFont().familyName())));
                ++glyphs;
            }
        }
        QVERIFY2(glyphs > 0, qPrintable(caption));
        // Kana and the common kanji lie above 0x3000, so "名前", which starts at 0x540D, counts and
        // "Fast" does not. Only the first character is looked at.
        if (caption.front().unicode() >= 0x3000)
            ++japanese;
    }
    // Guards the test itself: if the searches above found hardly any caption, the loop would pass
    // without having checked much.
    QVERIFY(japanese >= 20);
    // A combo box shows its longest choice whole.
    for (QComboBox *combo : m_window->findChildren<QComboBox *>())
        QVERIFY2(combo->sizeHint().width() <= combo->width(), qPrintable(combo->objectName()));

    for (int tab = 0; tab < tabs->count(); ++tab) {
        m_window->setActiveTab(tab);
        // The directory is a string literal from the build, joined to the rest at compile time.
        // The pages give mainwindow-tab0.png to mainwindow-tab2.png, written over those of the
        // last run.
        const QString file = QStringLiteral(UI_TEST_OUTPUT_DIR "/mainwindow-tab%1.png").arg(tab);
        QVERIFY(m_window->grab().save(file));
    }
}

// Creates the QApplication the widgets need and runs the private slots in the order they are
// declared. The include after it is needed because the Q_OBJECT classes are defined in this source
// file and not in a header.
QTEST_MAIN(TestMainWindow)
#include "tst_MainWindow.moc"
