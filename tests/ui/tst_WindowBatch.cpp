// Batches run from the main window: with the real wavpack, with files already there, broken
// off, with a tool missing, a failure's reason where the user looks, and the progress of the
// whole batch in the bar and the title. Real child processes; the fake tool where a tool has to
// wait.
#include "JobList.h"
#include "MessageBoxAnswer.h"
#include "TestSupport.h"
#include "WindowTest.h"

#include <QComboBox>
#include <QFile>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableView>
#include <QTest>

using TestSupport::waitUntil;

class TestWindowBatch : public WindowTest {
    Q_OBJECT

private slots:
    void wholeBatchWithWavpack();
    void existingFilesThroughTheWindow();
    void breakThroughWindow();
    void missingToolShowsExceptionBox();
    void failureReasonWhereTheUserLooks();
    void totalProgressInBarAndTitle();
    void burstOfProgressShowsItsLast();
};

void TestWindowBatch::wholeBatchWithWavpack() {
    const QString wav = m_dir->filePath(QStringLiteral("tone.wav"));
    TestSupport::writeWav(wav, 1.0);
    m_window->show();
    m_window->jobList()->append(wav);
    m_window->jobList()->append(m_dir->filePath(QStringLiteral("notes.txt")));

    QTest::mouseClick(button("ExecButton"), Qt::LeftButton);
    QVERIFY(waitUntil([this] { return !button("BreakButton")->isEnabled(); }));

    QCOMPARE(status(0), Status::Done);
    QCOMPARE(status(1), Status::Skipped);
    QVERIFY(QFile::exists(m_dir->filePath(QStringLiteral("tone.wv"))));
    QVERIFY(button("ExecButton")->isEnabled());
}

void TestWindowBatch::existingFilesThroughTheWindow() {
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
    QTest::keyClick(existing, Qt::Key_Down);
    QCOMPARE(existing->currentText(), QStringLiteral("スキップする"));
    QTest::mouseClick(button("ExecButton"), Qt::LeftButton);
    QVERIFY(waitUntil([this] { return !button("BreakButton")->isEnabled(); }));
    QCOMPARE(status(0), Status::Skipped);
    QCOMPARE(tooltip(0), QStringLiteral("出力先にファイルがあります: ") + earlier);
    QCOMPARE(TestSupport::filesIn(m_dir->path()), QStringList({"tone.wav", "tone.wv"}));

    // Usable while a batch runs.
    m_window->setToolPaths(TestSupport::fakeTools());
    appendSleepingEntries(1);
    startBatch();
    QVERIFY(existing->isEnabled());
    QTest::keyClick(existing, Qt::Key_Down);
    QCOMPARE(m_window->batchOptions().existing, ExistingFiles::KeepBoth);
    breakAndWait();

    m_window->setToolPaths(TestSupport::realTools());
    m_window->jobList()->remove({1});
    QTest::mouseClick(button("ExecButton"), Qt::LeftButton);
    QVERIFY(waitUntil([this] { return !button("BreakButton")->isEnabled(); }));
    QCOMPARE(status(0), Status::Done);
    QVERIFY(QFile::exists(m_dir->filePath(QStringLiteral("tone (2).wv"))));
    QFile kept(earlier);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("OLD"));
}

void TestWindowBatch::breakThroughWindow() {
    m_window->show();
    appendSleepingEntries(2);
    startBatch();
    QVERIFY(waitUntil([this] { return status(0) == QLatin1String("5%"); }));
    breakAndWait();
    QCOMPARE(status(0), Status::Interrupted);
    QCOMPARE(status(1), QString());
    QVERIFY(button("ExecButton")->isEnabled());
}

void TestWindowBatch::missingToolShowsExceptionBox() {
    m_window->show();
    const QString missing = m_dir->filePath(QStringLiteral("missing/wavpack"));
    m_window->setToolPaths({missing, missing, missing});
    const QString source = m_dir->filePath(QStringLiteral("a.wav"));
    TestSupport::writeFile(source, {});
    m_window->jobList()->append(source);

    MessageBoxAnswer answer(QMessageBox::Ok);
    QTest::mouseClick(button("ExecButton"), Qt::LeftButton);
    QVERIFY(answer.seen);
    QCOMPARE(answer.title, QStringLiteral("例外"));
    QCOMPARE(answer.icon, QMessageBox::Critical);
    QVERIFY2(!answer.text.isEmpty(), "the failure's message is shown");
    QCOMPARE(answer.parent.data(), m_window.get());

    // Halted: Break releases the batch.
    QCOMPARE(enabledStates(), QStringLiteral("1011110"));
    QTest::mouseClick(button("BreakButton"), Qt::LeftButton);
    QCOMPARE(enabledStates(), QStringLiteral("1011101"));
}

void TestWindowBatch::failureReasonWhereTheUserLooks() {
    m_window->show();
    m_window->setToolPaths(TestSupport::fakeTools());
    const QString bad = m_dir->filePath(QStringLiteral("bad.wav"));
    TestSupport::writePlan(bad + QStringLiteral(".plan"),
                           {"err creating bad.wv,  10% done...",
                            "err \\rbad.wav: cannot read its header, giving up\\n", "exit 1"});
    TestSupport::writeFile(bad, {});
    m_window->jobList()->append(bad);
    appendSleepingEntries(1); // 0.wav, which runs until broken off
    startBatch();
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
    QVERIFY(!failed->window()->isModal());
    QCOMPARE(failed->toPlainText(), m_window->jobList()->logText(0));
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
    QVERIFY(waitUntil([&] { return running->toPlainText().endsWith(interrupted); }));
    QCOMPARE(status(1), Status::Interrupted);
    QCOMPARE(tooltip(1), QStringLiteral("中断しました"));
}

void TestWindowBatch::totalProgressInBarAndTitle() {
    m_window->show();
    m_window->setToolPaths(TestSupport::fakeTools());
    control<QSpinBox>(*m_window, "JobsSpinBox")->setValue(2);
    // Two entries that report a percentage and wait at a gate, and one skipped between.
    const QString gate = m_dir->filePath(QStringLiteral("gate"));
    const QList<std::pair<QString, QString>> entries = {
        {"a.wav", "40"}, {"b.mp3", ""}, {"c.wav", "10"}};
    for (const auto &[name, percent] : entries) {
        const QString path = m_dir->filePath(name);
        TestSupport::writePlan(path + QStringLiteral(".plan"),
                               {QStringLiteral("err %1% done\\n").arg(percent),
                                QStringLiteral("wait ") + gate, QStringLiteral("exit 0")});
        TestSupport::writeFile(path, {});
        m_window->jobList()->append(path);
    }
    auto *bar = control<QProgressBar>(*m_window, "TotalProgressBar");

    startBatch();
    QVERIFY(waitUntil([this] { return status(0) == "40%" && status(2) == "10%"; }));
    // (skipped + 40% + 10%) of three entries, with the next frame.
    QVERIFY(waitUntil([&] { return bar->value() == 50; }));
    QCOMPARE(m_window->windowTitle(), QStringLiteral("50% - Sorvane"));

    QFile(gate).open(QIODevice::WriteOnly);
    QVERIFY(waitUntil([this] { return !button("BreakButton")->isEnabled(); }));
    QCOMPARE(bar->value(), 100);
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Sorvane"));
}

void TestWindowBatch::burstOfProgressShowsItsLast() {
    m_window->show();
    m_window->setToolPaths(TestSupport::fakeTools());
    // Three percentages in one write reach the window in one read, between two frames.
    const QString gate = m_dir->filePath(QStringLiteral("gate"));
    const QString path = m_dir->filePath(QStringLiteral("a.wav"));
    TestSupport::writePlan(path + QStringLiteral(".plan"),
                           {QStringLiteral("err 10% done\\n20% done\\n30% done\\n"),
                            QStringLiteral("wait ") + gate, QStringLiteral("exit 0")});
    TestSupport::writeFile(path, {});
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
    shown.removeAll(QStringLiteral("0% - Sorvane"));
    QCOMPARE(shown, (QStringList{"30% - Sorvane", "Sorvane"}));
}

QTEST_MAIN(TestWindowBatch)
#include "tst_WindowBatch.moc"
