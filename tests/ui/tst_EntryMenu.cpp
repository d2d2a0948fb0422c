// An entry's context menu, opened with a right click: the folder it opens, the removal, and the
// log window it opens over the main window.
#include "JobList.h"
#include "TestSupport.h"
#include "WindowTest.h"

#include <QDesktopServices>
#include <QPlainTextEdit>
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
    // QDesktopServices calls this slot by its name, so it has to stay a slot called "open" that
    // takes one QUrl.
    void open(const QUrl &url) { urls << url; }
};

} // namespace

class TestEntryMenu : public WindowTest {
    Q_OBJECT

private slots:
    void logWindowOpensOverTheWindow_data();
    void logWindowOpensOverTheWindow();
    void entryContextMenu();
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
    // Both places are for the frame's top left corner. The first leaves about 200 pixels of the
    // window on the screen; the second shifts the frame by the distance between its centre and the
    // screen's.
    const QPoint place = atScreenEdge ? QPoint(screen.right() - 200, screen.top())
                                      : screen.center() - m_window->frameGeometry().center() +
                                            m_window->frameGeometry().topLeft();
    m_window->move(place);
    // A move can take effect late, and the log window's place is judged against this one.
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
        // Centred on the window it would stick out on the right, so it has to end flush with the
        // screen's edge.
        QCOMPARE(log.right(), screen.right());
        QVERIFY(log.intersects(main));
    } else {
        // Centres of odd and even sizes round differently, so one pixel in all is allowed.
        QVERIFY((log.center() - main.center()).manhattanLength() <= 1);
    }
}

void TestEntryMenu::entryContextMenu() {
    m_window->show();
    m_window->jobList()->append(m_dir->filePath(QStringLiteral("a.wav")));
    m_window->jobList()->append(m_dir->filePath(QStringLiteral("sub folder/b.wav")));
    UrlCatcher desktop;
    // The handler holds for the whole program, so it is taken back before the local catcher goes
    // out of scope.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &desktop, "open");
    chooseFromMenu(1, QStringLiteral("フォルダを開く"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    // The folder is opened, not the file, and the space in its name arrives intact.
    QCOMPARE(desktop.urls,
             QList<QUrl>{QUrl::fromLocalFile(m_dir->filePath(QStringLiteral("sub folder/")))});

    chooseFromMenu(0, QStringLiteral("削除"));
    QCOMPARE(m_window->jobList()->count(), 1);
    // Row 0 was a.wav; with it gone, b.wav moves up.
    QCOMPARE(m_window->jobList()->entry(0).name, QStringLiteral("b.wav"));
}

QTEST_MAIN(TestEntryMenu)
#include "tst_EntryMenu.moc"
