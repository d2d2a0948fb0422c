// The main window's layout: where the controls go as it is resized, how small it can be made,
// and its Japanese captions drawn with real glyphs.
#include "JobList.h"
#include "TestSupport.h"
#include "WindowTest.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QRawFont>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTextLayout>

using TestSupport::waitUntil;

class TestWindowLayout : public WindowTest {
    Q_OBJECT

private slots:
    void resizeRule_data();
    void resizeRule();
    void minimumSize();
    void folderColumnTakesTheWidthGained();
    void rendersJapaneseCaptions();
};

void TestWindowLayout::resizeRule_data() {
    QTest::addColumn<QSize>("size");
    QTest::newRow("designed width, minimum height") << QSize(624, 626);
    QTest::newRow("large") << QSize(1100, 900);
}

void TestWindowLayout::resizeRule() {
    QFETCH(QSize, size);
    m_window->show();
    m_window->resize(size);
    QVERIFY(waitUntil([&] { return m_window->size() == size; }));
    QCoreApplication::processEvents();

    auto *panel = control<QWidget>(*m_window, "Panel1");
    QCOMPARE(panel->geometry(), QRect(0, 0, size.width(), size.height() - 250));
    QCOMPARE(control<QWidget>(*m_window, "PageControl1")->geometry().bottom(), size.height() - 1);

    // The designed column, moved down by the row of AddFolderButton under AddButton.
    const QList<QPair<const char *, int>> column = {
        {"AddButton", 8},     {"AddFolderButton", 39},    {"DeleteButton", 70},
        {"ClearButton", 100}, {"StayOnTopCheckBox", 131}, {"AboutButton", 154},
        {"BreakButton", 185}, {"ExecButton", 216}};
    for (const auto &[name, top] : column) {
        QWidget *widget = control<QWidget>(*m_window, name);
        QCOMPARE(widget->x(), panel->width() - widget->width() - 8);
        QCOMPARE(widget->width(), button("AddButton")->width());
        QCOMPARE(widget->y(), top);
    }
    // Below Exec, one under the other, by the same rule, ending where the column ended before
    // AddFolderButton came, so that the window fits as it did.
    int below = button("ExecButton")->geometry().bottom();
    for (const char *name : {"JobsLabel", "JobsSpinBox", "ExistingLabel", "ExistingComboBox"}) {
        QWidget *widget = control<QWidget>(*m_window, name);
        QCOMPARE(widget->x(), panel->width() - widget->width() - 8);
        // Both edges in line with the buttons above, the combo box's too.
        QCOMPARE(widget->width(), button("AddButton")->width());
        QVERIFY2(widget->y() > below, name);
        below = widget->geometry().bottom();
    }
    QCOMPARE(below, 322);
    QTableView *list = m_window->listView();
    QCOMPARE(list->pos(), QPoint(7, 9));
    QCOMPARE(list->width(), panel->width() - button("AddButton")->width() - 24);
    // Under the list, a gap from it: the summary line with the batch's bar at its end, then the
    // adding option, then the two options of the outputs side by side, 8 pixels above the
    // panel's bottom.
    auto *bar = control<QWidget>(*m_window, "TotalProgressBar");
    QCOMPARE(bar->y(), list->geometry().bottom() + 4);
    QCOMPARE(bar->geometry().right(), list->geometry().right());
    QCOMPARE(bar->width(), button("AddButton")->width());
    auto *summary = control<QLabel>(*m_window, "SummaryLabel");
    QCOMPARE(summary->height(), 13);
    QCOMPARE(summary->geometry(), QRect(7, bar->y() + 2, list->width() - bar->width() - 8, 13));
    auto *subfolders = control<QWidget>(*m_window, "SubfoldersCheckBox");
    auto *keepFolders = control<QWidget>(*m_window, "KeepFoldersCheckBox");
    auto *companions = control<QWidget>(*m_window, "CompanionsCheckBox");
    QCOMPARE(subfolders->pos(), QPoint(7, bar->geometry().bottom() + 5));
    QCOMPARE(keepFolders->pos(), QPoint(7, subfolders->geometry().bottom() + 5));
    QCOMPARE(keepFolders->geometry().bottom(), panel->height() - 9);
    QCOMPARE(companions->y(), keepFolders->y());
    QVERIFY(companions->x() > keepFolders->geometry().right());
    // The column stays clear of the list and what stands under it.
    const QList<const QWidget *> underList = {list,       summary,     bar,
                                              subfolders, keepFolders, companions};
    for (const QWidget *widget : panel->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        const QByteArray name = widget->objectName().toUtf8();
        if (underList.contains(widget))
            QVERIFY2(widget->geometry().right() <= list->geometry().right(), name);
        else
            QVERIFY2(widget->x() > list->geometry().right(), name);
    }
}

void TestWindowLayout::minimumSize() {
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // Asks for less than the minimum in both directions; Qt raises the request to the window's
    // minimum size.
    m_window->resize(300, 300);
    QCoreApplication::processEvents();
    // The offscreen platform draws no frame, so the outer window is the client area.
    const QSize outer = m_window->frameGeometry().size() * m_window->devicePixelRatioF();
    QCOMPARE(outer, QSize(545, 626));
}

// The folder column grows and shrinks with the window, down to the header's minimum, and gives
// back what it lost as the window grows again; the other columns keep their widths, a column
// widened by hand keeps its new width, and the widths reopen as they were saved.
void TestWindowLayout::folderColumnTakesTheWidthGained() {
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QHeaderView *header = m_window->listView()->horizontalHeader();
    const auto widths = [&header] {
        return QList<int>{header->sectionSize(0), header->sectionSize(1), header->sectionSize(2)};
    };
    const int designedWidth = m_window->width();
    const auto resizeTo = [&](int width) {
        m_window->resize(width, m_window->height());
        return waitUntil([&] { return m_window->width() == width; });
    };
    const QList<int> first = widths();
    QCOMPARE(first, (QList<int>{160, 140, 65}));

    struct Step {
        int windowWidth;
        QList<int> widths;
    };
    const int minimum = header->minimumSectionSize();
    const Step steps[] = {
        {designedWidth + 200, {160, 340, 65}},
        {designedWidth + 80, {160, 220, 65}},
        {designedWidth, {160, 140, 65}},
        {designedWidth + 250, {160, 390, 65}},
    };
    for (const Step &step : steps) {
        QVERIFY(resizeTo(step.windowWidth));
        QCOMPARE(widths(), step.widths);
    }

    // Narrowed by hand at the wide window, the folder column reaches its minimum as the window
    // narrows, and comes back to the width it was given as the window widens again.
    header->resizeSection(0, 200);
    header->resizeSection(1, minimum + 100);
    QCOMPARE(widths(), (QList<int>{200, minimum + 100, 65}));
    QVERIFY(resizeTo(designedWidth + 150));
    QCOMPARE(widths(), (QList<int>{200, minimum, 65}));
    QVERIFY(resizeTo(designedWidth));
    QCOMPARE(widths(), (QList<int>{200, minimum, 65}));
    QVERIFY(resizeTo(designedWidth + 250));
    const QList<int> saved = widths();
    QCOMPARE(saved, (QList<int>{200, minimum + 100, 65}));

    QVERIFY(m_window->close());
    m_window.reset();
    m_window = std::make_unique<TSorvaneMain>();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QCOMPARE(m_window->width(), designedWidth + 250);
    header = m_window->listView()->horizontalHeader();
    QCOMPARE(widths(), saved);
    QVERIFY(resizeTo(designedWidth + 200));
    QCOMPARE(widths(), (QList<int>{200, minimum + 50, 65}));
}

void TestWindowLayout::rendersJapaneseCaptions() {
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    m_window->jobList()->append(QStringLiteral("/音楽/曲.wav"));
    m_window->jobList()->setStatus(0, JobStatus::Done);

    QList<QPair<QString, QFont>> captions;
    makeEveryPage(*m_window);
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
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        int glyphs = 0;
        for (const QGlyphRun &run : layout.glyphRuns()) {
            for (quint32 glyph : run.glyphIndexes()) {
                QVERIFY2(glyph != 0, qPrintable(QStringLiteral("no glyph in \"%1\" (font %2)")
                                                    .arg(caption, run.rawFont().familyName())));
                ++glyphs;
            }
        }
        QVERIFY2(glyphs > 0, qPrintable(caption));
        if (caption.front().unicode() >= 0x3000)
            ++japanese;
    }
    QVERIFY(japanese >= 20);
    // A combo box shows its longest choice whole.
    for (QComboBox *combo : m_window->findChildren<QComboBox *>())
        QVERIFY2(combo->sizeHint().width() <= combo->width(), qPrintable(combo->objectName()));

    for (int tab = 0; tab < tabs->count(); ++tab) {
        m_window->setActiveTab(tab);
        const QString file = QStringLiteral(UI_TEST_OUTPUT_DIR "/mainwindow-tab%1.png").arg(tab);
        QVERIFY(m_window->grab().save(file));
    }
}

QTEST_MAIN(TestWindowLayout)
#include "tst_WindowLayout.moc"
