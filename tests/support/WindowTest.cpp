/*
 * Gives each test function a new window and drives it as a user would, by clicks, row selection
 * and the context menu, then reads the outcome from the list and the log windows. init() makes the
 * folder and the window that the other helpers reach through m_dir and m_window. A typical batch
 * test calls appendSleepingEntries(), startBatch() and breakAndWait() in that order. A failed
 * QVERIFY returns only from the helper it stands in, so the calling test runs on unless it checks
 * for the failure itself.
 */
#include "WindowTest.h"

#include "JobList.h"
#include "SettingsLocation.h"
#include "TestSupport.h"

#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTest>

using TestSupport::waitUntil;

void WindowTest::initTestCase() {
    // A window closed by a test must not end the test program.
    QApplication::setQuitOnLastWindowClosed(false);
}

void WindowTest::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // Every window starts as at a first start, whatever an earlier test's close saved.
    QFile::remove(settingsFilePath());
    m_window = std::make_unique<TSorvaneMain>();
}

void WindowTest::cleanup() {
    // An enabled break button means that a batch is still running, so it is stopped before its
    // window goes. The window is then destroyed ahead of the folder that holds its inputs.
    if (m_window && button("BreakButton")->isEnabled())
        breakAndWait();
    m_window.reset();
    m_dir.reset();
}

QString WindowTest::enabledStates() const {
    QString states;
    // One digit per control, in the order of RightHandControls: "101" means that only the second
    // of three is disabled.
    for (const char *name : RightHandControls)
        states +=
            control<QWidget>(*m_window, name)->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
    return states;
}

void WindowTest::showActive() {
    m_window->show();
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

QStringList WindowTest::entryNames() const {
    QStringList names;
    for (int row = 0; row < m_window->jobList()->count(); ++row)
        names << m_window->jobList()->entry(row).name;
    return names;
}

void WindowTest::appendSleepingEntries(int count, bool ignoreBreak) {
    m_window->setToolPaths(TestSupport::fakeTools());
    for (int i = 0; i < count; ++i) {
        const QString path = m_dir->filePath(QStringLiteral("%1.wav").arg(i));
        // The doubled backslash leaves \n in the plan as text, which the fake tool turns into a
        // line feed. The 30-second sleep keeps each entry running until the test breaks it.
        QStringList plan = {QStringLiteral("err creating x.wv,   5% done...\\n"),
                            QStringLiteral("sleep 30000"), QStringLiteral("exit 0")};
        // Goes to the front so that the tool already ignores SIGINT when its progress line
        // appears.
        if (ignoreBreak)
            plan.prepend(QStringLiteral("ignore-int"));
        TestSupport::writePlan(path + QStringLiteral(".plan"), plan);
        TestSupport::writeFile(path, {});
        m_window->jobList()->append(path);
    }
}

void WindowTest::startBatch() {
    QTest::mouseClick(button("ExecButton"), Qt::LeftButton);
    // Tested without waiting, so the batch has to be under way by the time the click returns.
    QVERIFY(button("BreakButton")->isEnabled());
}

void WindowTest::selectRows(const QList<int> &rows) {
    QTableView *list = m_window->listView();
    // Select without Clear adds to the selection, so rows chosen by an earlier call stay selected.
    for (int row : rows)
        list->selectionModel()->select(list->model()->index(row, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

void WindowTest::breakAndWait() {
    QTest::mouseClick(button("BreakButton"), Qt::LeftButton);
    // The click only asks for the break; waitUntil() keeps events running until the button is
    // disabled again, for 30 seconds at most.
    QVERIFY(waitUntil([this] { return !button("BreakButton")->isEnabled(); }));
}

QString WindowTest::status(int row) const {
    QAbstractItemModel *model = m_window->listView()->model();
    return model->data(model->index(row, JobList::StatusColumn)).toString();
}

QString WindowTest::tooltip(int row) const {
    QAbstractItemModel *model = m_window->listView()->model();
    return model->data(model->index(row, JobList::StatusColumn), Qt::ToolTipRole).toString();
}

QMenu *WindowTest::openMenu(int row) {
    QWidget *viewport = m_window->listView()->viewport();
    const QPoint pos =
        m_window->listView()->visualRect(m_window->listView()->model()->index(row, 0)).center();
    QTest::mouseClick(viewport, Qt::RightButton, {}, pos);
    // QTest's mouse click sends no context menu event, so one is sent by hand at the same spot.
    // sendEvent() is synchronous, so the menu must open without a loop of its own for this to
    // return while it is still showing. The row must be scrolled into view.
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, viewport->mapToGlobal(pos));
    QApplication::sendEvent(viewport, &event);
    return qobject_cast<QMenu *>(QApplication::activePopupWidget());
}

QAction *WindowTest::menuItem(QMenu *menu, const QString &text) {
    QStringList items;
    for (QAction *action : menu->actions())
        items << action->text();
    // The whole menu is compared, the empty string being its separator, so any change to the items
    // has to be made here too. The text asked for must be one of them and is matched whole: "削除"
    // finds index 3, not the longer last item.
    if (items != QStringList{QStringLiteral("ログを表示"), QStringLiteral("フォルダを開く"),
                             QString(), QStringLiteral("削除"),
                             QStringLiteral("完了した項目を削除")}) {
        qWarning("the menu holds %s", qPrintable(items.join(QLatin1Char('|'))));
        return nullptr;
    }
    return menu->actions().at(items.indexOf(text));
}

void WindowTest::chooseFromMenu(int row, const QString &text) {
    QMenu *menu = openMenu(row);
    QVERIFY(menu);
    QAction *chosen = menuItem(menu, text);
    QVERIFY(chosen);
    QVERIFY(chosen->isEnabled());
    // An open popup grabs the input, so the menu closes before the action runs, as after a real
    // click.
    menu->hide();
    chosen->trigger();
}

QPlainTextEdit *WindowTest::logView(const QString &name) const {
    for (auto *view : m_window->findChildren<QPlainTextEdit *>(QStringLiteral("LogView"))) {
        // Closed log windows can still be children of the main window, hence the visibility test.
        // The title only has to contain the name, so "1.wav" also matches a log for "11.wav".
        if (view->window()->isVisible() && view->window()->windowTitle().contains(name))
            return view;
    }
    return nullptr;
}
