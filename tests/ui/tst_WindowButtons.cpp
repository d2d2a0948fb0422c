// Which of the buttons beside the list are enabled, as entries come and go, are selected and
// run.
#include "JobList.h"
#include "WindowTest.h"

#include <QTableView>
#include <QTest>

// Puts the window into a known state from a table row, acts on it once and compares the enabled
// states of seven controls with a string of seven digits, 1 for enabled. The sleeping entries keep
// a started batch running while the states are read. A second test turns the question round and
// shows that writing a status does not run the rules at all, while a change of selection does.
class TestWindowButtons : public WindowTest {
    Q_OBJECT

private slots:
    void buttonRules_data();
    void buttonRules();
    void statusWriteLeavesButtons();
};

void TestWindowButtons::buttonRules_data() {
    QTest::addColumn<int>("entries");
    QTest::addColumn<bool>("running");
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<QString>("action");
    // Add, Delete, Clear, stay on top, About, Break, Exec.
    QTest::addColumn<QString>("expected");

    // With no entry and no selection, Delete, Clear and Exec have nothing to work on, and Break
    // has no batch: 1001100.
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
    // The row that takes the deleted one's place is selected, so Delete stays usable.
    QTest::newRow("some deleted") << 3 << false << QList<int>{1} << "delete"
                                  << "1111101";
    // No row is left to take the deleted ones' place, so Delete goes off together with Clear and
    // Exec.
    QTest::newRow("all deleted") << 2 << false << QList<int>{0, 1} << "delete"
                                 << "1001100";
    QTest::newRow("cleared") << 2 << false << QList<int>{} << "clear"
                             << "1001100";
    QTest::newRow("running") << 2 << true << QList<int>{} << ""
                             << "1011110";
    QTest::newRow("running, selection") << 2 << true << QList<int>{1} << ""
                                        << "1111110";
    QTest::newRow("running, added") << 1 << true << QList<int>{} << "add"
                                    << "1011110";
    // Row 2 is the last of three, so the selection can only move up; Delete stays enabled during
    // the batch.
    QTest::newRow("running, deleted") << 3 << true << QList<int>{2} << "delete"
                                      << "1111110";
    // Emptying the list does not end the batch: Clear goes off, Break stays on and Exec stays off.
    QTest::newRow("running, cleared") << 2 << true << QList<int>{} << "clear"
                                      << "1001110";
}

void TestWindowButtons::buttonRules() {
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

    // Read at once, without waiting: the rules must have run by the time the action returns.
    QCOMPARE(enabledStates(), expected);
    // The digits alone cannot tell a deletion from a click that did nothing, since a selected row
    // gives 1111101 before and after. The count can: 3 entries less 1 selected leaves 2.
    if (action == QLatin1String("delete"))
        QCOMPARE(m_window->jobList()->count(), entries - int(selected.size()));
}

void TestWindowButtons::statusWriteLeavesButtons() {
    m_window->show();
    appendSleepingEntries(1);
    // A button set against the rules shows whether the rules ran.
    button("AboutButton")->setEnabled(false);
    m_window->jobList()->setStatus(0, JobStatus::percentage(u"45"));
    QVERIFY(!button("AboutButton")->isEnabled());
    // The counter-check: a selection does run the rules, and they enable the button again. Without
    // it, the check above would also pass if the rules never touched this button.
    m_window->listView()->selectRow(0);
    QVERIFY(button("AboutButton")->isEnabled());
}

QTEST_MAIN(TestWindowButtons)
#include "tst_WindowButtons.moc"
