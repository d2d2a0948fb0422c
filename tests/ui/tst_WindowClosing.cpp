// Closing the main window. The user's close during a batch asks first, and Shift held keeps the
// window open; the system's request to end asks nothing, whatever happens: the running tools are
// broken off and the settings saved.
#include "MessageBoxAnswer.h"
#include "TestSupport.h"
#include "WindowTest.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>

using TestSupport::waitUntil;

class TestWindowClosing : public WindowTest {
    Q_OBJECT

private slots:
    void closeWhileRunning_data();
    void closeWhileRunning();
    void closeWithoutAsking_data();
    void closeWithoutAsking();
};

void TestWindowClosing::closeWhileRunning_data() {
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

void TestWindowClosing::closeWhileRunning() {
    QFETCH(int, jobs);
    QFETCH(bool, shift);
    QFETCH(QMessageBox::StandardButton, reply);
    QFETCH(bool, closes);

    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    control<QSpinBox>(*m_window, "JobsSpinBox")->setValue(jobs);
    appendSleepingEntries(jobs + 1);
    startBatch();
    QVERIFY(waitUntil([&] { return status(jobs - 1) == QLatin1String("5%"); }));

    MessageBoxAnswer answer(reply);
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

    if (closes) {
        QVERIFY(waitUntil([this] { return !m_window->isVisible(); }));
        for (int row = 0; row < jobs; ++row)
            QCOMPARE(status(row), Status::Interrupted);
        QCOMPARE(status(jobs), QString());
    } else {
        QTest::qWait(100);
        QVERIFY(m_window->isVisible());
        QVERIFY(button("BreakButton")->isEnabled());
        for (int row = 0; row < jobs; ++row)
            QCOMPARE(status(row), QStringLiteral("5%"));
    }
}

void TestWindowClosing::closeWithoutAsking_data() {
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
void TestWindowClosing::closeWithoutAsking() {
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
        appendSleepingEntries(2, child == 2);
        startBatch();
        QVERIFY(waitUntil([this, jobs] {
            return status(0) == QLatin1String("5%") &&
                   (jobs == 1 || status(1) == QLatin1String("5%"));
        }));
    }
    const QString settingsPath = m_config.path() + QStringLiteral("/sorvane/sorvane.ini");
    QFile::remove(settingsPath);
    if (saveFails) {
        QVERIFY(QDir().mkpath(settingsPath)); // a folder where the file belongs
        QTest::ignoreMessage(QtWarningMsg,
                             qPrintable(settingsPath + QStringLiteral(" に書き込めません")));
    }
    control<QLineEdit>(*m_window, "Edit1")->setText(QStringLiteral("closed without asking"));

    if (questionOpen) {
        QString question;
        const ModalAnswer<QMessageBox> asked([&](QMessageBox *box) {
            question = box->text();
            m_window->closeWithoutAsking();
        });
        m_window->close();
        QCOMPARE(question, QStringLiteral("処理中です。中断して終了しますか?"));
    } else {
        if (shift)
            QTest::keyPress(m_window->windowHandle(), Qt::Key_Shift, Qt::ShiftModifier);
        m_window->closeWithoutAsking();
    }
    MessageBoxAnswer none(QMessageBox::Ok);
    QVERIFY(waitUntil([this] { return !m_window->isVisible(); }));
    QVERIFY2(!none.seen, qPrintable(none.text));
    if (shift)
        QTest::keyRelease(m_window->windowHandle(), Qt::Key_Shift, Qt::NoModifier);
    if (child != 0)
        QCOMPARE(QStringList({status(0), status(1)}), statuses);

    if (saveFails) {
        QVERIFY(QDir(settingsPath).removeRecursively());
    } else {
        QFile settings(settingsPath);
        QVERIFY(settings.open(QIODevice::ReadOnly));
        QVERIFY(settings.readAll().contains("Edit1.Text=\"closed without asking\""));
    }
    // A child left behind is broken off, and ended when it ignores that, as the window goes.
    m_window.reset();
}

QTEST_MAIN(TestWindowClosing)
#include "tst_WindowClosing.moc"
