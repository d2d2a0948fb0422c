// The main window as it is created: its title, icon and font, which buttons are enabled, its
// tabs, the list and its header, the controls beside the list and the mode group, found by their
// designer names.
#include "JobList.h"
#include "WindowTest.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

// Reads the window handed over by the fixture as it stands: the test appends no entry, clicks
// nothing and never calls show(), so every value compared is a starting value.
class TestWindowCreation : public WindowTest {
    Q_OBJECT

private slots:
    void creationState();
};

// QCOMPARE and QVERIFY return from the function at the first mismatch, so one wrong value hides
// the results of all checks below it.
void TestWindowCreation::creationState() {
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Sorvane"));
    QCOMPARE(m_window->objectName(), QStringLiteral("SorvaneMain"));
    QVERIFY(!m_window->windowIcon().isNull());
    // pointSize() gives -1 for a font sized in pixels, so this also requires a size set in points.
    QCOMPARE(m_window->font().pointSize(), 8);
    // Compared as one string, so a change in any position fails. The list is still empty here;
    // with one entry and no batch running, the batch tests expect 1011101, which differs in the
    // third and seventh positions.
    QCOMPARE(enabledStates(), QStringLiteral("1001100"));
    // Beside "ファイルを追加": adding a folder, always usable, and the folders' options under the
    // list, on no tab's page since they hold for every tab.
    QCOMPARE(button("AddFolderButton")->text(), QStringLiteral("フォルダを追加"));
    QVERIFY(button("AddFolderButton")->isEnabled());
    const QList<QPair<const char *, QString>> folderOptions = {
        {"SubfoldersCheckBox", QStringLiteral("サブフォルダも追加する")},
        {"KeepFoldersCheckBox", QStringLiteral("フォルダ構成を保つ")},
        {"CompanionsCheckBox", QStringLiteral("画像やログも写す")}};
    for (const auto &[name, caption] : folderOptions) {
        auto *box = control<QCheckBox>(*m_window, name);
        QCOMPARE(box->text(), caption);
        QVERIFY(!box->isChecked());
        // parentWidget() is the direct parent: moving a box into another container inside the
        // panel would fail here.
        QCOMPARE(box->parentWidget(), control(*m_window, "Panel1"));
    }

    auto *tabs = control<QTabWidget>(*m_window, "PageControl1");
    QCOMPARE(tabs->height(), 250);
    QCOMPARE(tabs->count(), 4);
    QCOMPARE(tabs->tabText(0), QStringLiteral("ロスレス"));
    QCOMPARE(tabs->tabText(1), QStringLiteral("ハイブリッド"));
    QCOMPARE(tabs->tabText(2), QStringLiteral("アンパック"));
    QCOMPARE(tabs->tabText(3), QStringLiteral("リプレイゲイン"));
    // The cast gives both sides the type int, as QCOMPARE needs matching types.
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
    // isHidden() works without showing the window, while isVisible() would also need every
    // ancestor to be visible.
    QVERIFY(!header->isHidden());
    QVERIFY(header->sectionsClickable());
    QVERIFY(!header->highlightSections());
    QVERIFY(!header->stretchLastSection());
    QCOMPARE(header->defaultAlignment(), Qt::AlignLeft | Qt::AlignVCenter);
    // Measured against the header's own font, so it holds whatever font the platform supplies.
    QVERIFY(header->sizeHint().height() > header->fontMetrics().height());

    auto *jobs = control<QSpinBox>(*m_window, "JobsSpinBox");
    // A spin box clamps setValue() to its range, so the batches that set 2 or 3 jobs rely on these
    // limits.
    QCOMPARE(jobs->minimum(), 1);
    QCOMPARE(jobs->maximum(), 16);
    QCOMPARE(jobs->value(), 1);
    QCOMPARE(control<QLabel>(*m_window, "JobsLabel")->text(), QStringLiteral("同時実行数"));
    QCOMPARE(control<QLabel>(*m_window, "JobsLabel")->buddy(), jobs);
    // A new QProgressBar holds -1 until a value is set, so 0 has to be set explicitly.
    QCOMPARE(control<QProgressBar>(*m_window, "TotalProgressBar")->value(), 0);
    auto *existing = control<QComboBox>(*m_window, "ExistingComboBox");
    QCOMPARE(control<QLabel>(*m_window, "ExistingLabel")->text(), QStringLiteral("既存のファイル"));
    QCOMPARE(control<QLabel>(*m_window, "ExistingLabel")->buddy(), existing);
    QStringList choices;
    for (int i = 0; i < existing->count(); ++i)
        choices << existing->itemText(i);
    // The order matters too: the batch tests press Down once from index 0 to reach skipping, and
    // once more for keeping both.
    QCOMPARE(choices, QStringList({"上書きする", "スキップする", "両方残す"}));
    QCOMPARE(existing->currentIndex(), 0);

    auto *format = control<QComboBox>(*m_window, "UnpackFormatComboBox");
    // Accepts any depth below the tab page, unlike the direct parent check on the folder options.
    QVERIFY(control(*m_window, "UnpackTab")->isAncestorOf(format));
    auto *formatLabel = control<QLabel>(*m_window, "UnpackFormatLabel");
    QCOMPARE(formatLabel->text(), QStringLiteral("出力形式"));
    QCOMPARE(formatLabel->buddy(), format);
    QStringList formats;
    for (int i = 0; i < format->count(); ++i)
        formats << format->itemText(i);
    QCOMPARE(formats, QStringList({"元の形式", "FLAC"}));
    QCOMPARE(format->currentIndex(), 0);

    auto *modes = control<QGroupBox>(*m_window, "RadioGroup1");
    QCOMPARE(modes->title(), QStringLiteral("モード"));
    QStringList items;
    // findChildren() follows the order of the child list, not the position on screen, so creating
    // the buttons in another order fails the comparison.
    for (QRadioButton *item : modes->findChildren<QRadioButton *>())
        items << item->text();
    QCOMPARE(items, QStringList({"Fast", "Normal", "High", "Very high"}));
}

QTEST_MAIN(TestWindowCreation)
#include "tst_WindowCreation.moc"
