// An entry's context menu, opened with a right click: the folder it opens, the removals, and the
// log window it opens over the main window.
#include "JobList.h"
#include "TestSupport.h"
#include "WindowTest.h"

#include <QAction>
#include <QDesktopServices>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>

using TestSupport::waitUntil;

namespace {

// Takes the URLs the window asks the desktop to open.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    // Found by its name, given as the string "open" to setUrlHandler, so it must stay a slot
    // taking one QUrl.
    void open(const QUrl &url) { urls << url; }
};

} // namespace

class TestEntryMenu : public WindowTest {
    Q_OBJECT

private slots:
    void logWindowOpensOverTheWindow_data();
    void logWindowOpensOverTheWindow();
    void entryContextMenu();
    void removeFinishedEntries();
    void finishedEntriesStayWhileTheBatchRuns();
};

void TestEntryMenu::logWindowOpensOverTheWindow_data() {
    QTest::addColumn<bool>("atScreenEdge");
    QTest::newRow("window on the screen: centred on it") << false;
    QTest::newRow("window at the screen's right edge: kept on the screen") << true;
}

void TestEntryMenu::logWindowOpensOverTheWindow() {
    QFETCH(bool, atScreenEdge);

    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    const QRect screen = m_window->screen()->availableGeometry();
    // At the edge, 201 columns of the window stay visible: with a screen spanning x 0 to 799, it
    // starts at 599. Otherwise the offset from the frame's centre to its top left is added to the
    // screen's centre: a 400x300 frame at 0,0 on an 800x600 screen has its centre at 199,149, so
    // it goes to 399-199=200, 299-149=150.
    const QPoint place = atScreenEdge ? QPoint(screen.right() - 200, screen.top())
                                      : screen.center() - m_window->frameGeometry().center() +
                                            m_window->frameGeometry().topLeft();
    m_window->move(place);
    // A move may take effect later than the call, and the log window's place is judged against
    // this one.
    QVERIFY(waitUntil([&] { return m_window->frameGeometry().topLeft() == place; }));
    appendSleepingEntries(1);
    chooseFromMenu(0, QStringLiteral("ログを表示"));
    QPlainTextEdit *view = logView(QStringLiteral("0.wav"));
    QVERIFY(view);
    QVERIFY(QTest::qWaitForWindowExposed(view->window()));

    const QRect log = view->window()->frameGeometry();
    const QRect main = m_window->frameGeometry();
    QVERIFY2(screen.contains(log), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                  .arg(log.x())
                                                  .arg(log.y())
                                                  .arg(log.width())
                                                  .arg(log.height())));
    if (atScreenEdge) {
        // Pushed left just far enough to fit, so its right edge meets the screen's.
        QCOMPARE(log.right(), screen.right());
        QVERIFY(log.intersects(main));
    } else {
        // Centring halves size differences, and an odd one cannot be halved exactly. The Manhattan
        // length adds both axes, so one pixel off in one direction passes and one in each does
        // not.
        QVERIFY((log.center() - main.center()).manhattanLength() <= 1);
    }
}

void TestEntryMenu::entryContextMenu() {
    m_window->show();
    // Neither file is created, nor the subfolder: the menu items used here work from the entries'
    // paths.
    m_window->jobList()->append(m_dir->filePath(QStringLiteral("a.wav")));
    m_window->jobList()->append(m_dir->filePath(QStringLiteral("sub folder/b.wav")));
    UrlCatcher desktop;
    // Routes file URLs to the catcher instead of a real file manager. The handler is process-wide
    // and points at a local object, so it is unset as soon as the item has been chosen.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &desktop, "open");
    chooseFromMenu(1, QStringLiteral("フォルダを開く"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    // Exactly one URL, for the folder of the clicked row 1 and not that of row 0. The space in the
    // name checks that the path survives the conversion to a URL.
    QCOMPARE(desktop.urls,
             QList<QUrl>{QUrl::fromLocalFile(m_dir->filePath(QStringLiteral("sub folder/")))});

    chooseFromMenu(0, QStringLiteral("削除"));
    QCOMPARE(m_window->jobList()->count(), 1);
    QCOMPARE(m_window->jobList()->entry(0).name, QStringLiteral("b.wav"));
}

// After a batch, the entries that read "完了" go, and the others stay with their statuses; with
// none of them left, the item is disabled.
void TestEntryMenu::removeFinishedEntries() {
    m_window->show();
    m_window->setToolPaths(TestSupport::fakeTools());
    // Each name with the last step of its fake tool. They end as Done, Error, Skipped and Done, so
    // finished entries stand both before and after those that must stay.
    const QList<std::pair<QString, QString>> entries = {
        {"a.wav", "exit 0"}, {"b.wav", "exit 1"}, {"c.mp3", ""}, {"d.wav", "exit 0"}};
    for (const auto &[name, end] : entries) {
        const QString path = m_dir->filePath(name);
        // The plan lies beside its input, as a.wav.plan for a.wav. The .mp3 gets none, as it is
        // skipped.
        if (!end.isEmpty())
            TestSupport::writePlan(path + QStringLiteral(".plan"), {end});
        TestSupport::writeFile(path, {});
        m_window->jobList()->append(path);
    }
    QMenu *before = openMenu(0);
    QVERIFY(before);
    QAction *item = menuItem(before, QStringLiteral("完了した項目を削除"));
    QVERIFY(item);
    QVERIFY2(!item->isEnabled(), "nothing has finished yet");
    before->hide();

    startBatch();
    // Break is enabled while a batch runs, so its turning disabled marks the end.
    QVERIFY(waitUntil([this] { return !button("BreakButton")->isEnabled(); }));
    QCOMPARE(m_window->jobList()->entry(0).status, JobStatus::Done);
    QCOMPARE(m_window->jobList()->entry(3).status, JobStatus::Done);
    // Opened on the failed b.wav: the removal covers the whole list, not the entry clicked.
    chooseFromMenu(1, QStringLiteral("完了した項目を削除"));
    QCOMPARE(entryNames(), (QStringList{"b.wav", "c.mp3"}));
    // Rows have moved up: b.wav went from 1 to 0 and c.mp3 from 2 to 1, each taking its status
    // along.
    QCOMPARE(m_window->jobList()->entry(0).status, JobStatus::Error);
    QCOMPARE(m_window->jobList()->entry(1).status, JobStatus::Skipped);
    QVERIFY(button("ExecButton")->isEnabled());

    // Opened anew, since the item's state has to reflect the list after the removal.
    QMenu *after = openMenu(0);
    QVERIFY(after);
    item = menuItem(after, QStringLiteral("完了した項目を削除"));
    QVERIFY(item);
    QVERIFY2(!item->isEnabled(), "no finished entry is left");
    after->hide();
}

// While a batch runs, an entry finished in it stays: the item is disabled until the batch ends.
void TestEntryMenu::finishedEntriesStayWhileTheBatchRuns() {
    m_window->show();
    m_window->setToolPaths(TestSupport::fakeTools());
    const QString quick = m_dir->filePath(QStringLiteral("quick.wav"));
    TestSupport::writePlan(quick + QStringLiteral(".plan"), {QStringLiteral("exit 0")});
    TestSupport::writeFile(quick, {});
    m_window->jobList()->append(quick);
    appendSleepingEntries(1);
    startBatch();
    // Entries run in list order, so progress on row 1 means that quick.wav on row 0 has ended
    // while the batch still runs.
    QVERIFY(waitUntil([this] { return status(1) == QLatin1String("5%"); }));
    QCOMPARE(m_window->jobList()->entry(0).status, JobStatus::Done);

    QMenu *running = openMenu(0);
    QVERIFY(running);
    QAction *item = menuItem(running, QStringLiteral("完了した項目を削除"));
    QVERIFY(item);
    QVERIFY2(!item->isEnabled(), "the batch runs");
    running->hide();
    QCOMPARE(entryNames(), (QStringList{"quick.wav", "0.wav"}));

    breakAndWait();
    // The same item on the same row now works, as the batch has ended. The broken-off 0.wav counts
    // as interrupted, not finished, and so remains.
    chooseFromMenu(0, QStringLiteral("完了した項目を削除"));
    QCOMPARE(entryNames(), QStringList{"0.wav"});
    QCOMPARE(m_window->jobList()->entry(0).status, JobStatus::Interrupted);
}

QTEST_MAIN(TestEntryMenu)
#include "tst_EntryMenu.moc"
