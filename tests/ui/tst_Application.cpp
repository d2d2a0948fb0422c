// The application object and the general error report, under the application the program runs.
#include "Application.h"
#include "ErrorReport.h"
#include "Main.h"
#include "MessageBoxAnswer.h"
#include "TemporaryConfig.h"

#include <QTest>

#include <stdexcept>

namespace {

// Throws from its event handler, as a faulty handler of ours would.
class ThrowingObject : public QObject {
public:
    // Picks which of the two throws the handler makes, so one class serves both rows of
    // exceptionsEndInTheErrorReport.
    explicit ThrowingObject(bool standard) : m_standard(standard) {}

    bool event(QEvent *event) override {
        // Other events keep their normal handling, so the throw comes just from the User event the
        // test posts.
        if (event->type() != QEvent::User)
            return QObject::event(event);
        if (m_standard)
            throw std::runtime_error("ファイルを開けません");
        // An int carries no message, unlike the runtime_error above, so the report has to fall
        // back on a general text.
        throw 42;
    }

private:
    bool m_standard;
};

} // namespace

class TestApplication : public QObject {
    Q_OBJECT

private slots:
    void identity();
    void errorReport_data();
    void errorReport();
    void exceptionsEndInTheErrorReport_data();
    void exceptionsEndInTheErrorReport();

private:
    // Declared before m_window, so it is constructed first and destroyed last, and the window
    // lives wholly within it.
    TemporaryConfig m_config;
    // The program creates its window before anything can go wrong; the window names the
    // application's title.
    TSorvaneMain m_window;
};

void TestApplication::identity() {
    QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("sorvane"));
    QCOMPARE(QGuiApplication::applicationDisplayName(), QStringLiteral("Sorvane"));
    QCOMPARE(QCoreApplication::applicationVersion(), QStringLiteral("1.10"));
    // Every size once the window is shown, the larger ones after its first frame.
    m_window.show();
    QTRY_VERIFY(QApplication::windowIcon().availableSizes().contains(QSize(256, 256)));
    // Taken after the wait: a copy made earlier could lack the sizes added later.
    const QIcon icon = QApplication::windowIcon();
    QVERIFY(!icon.isNull());
    for (int size : {16, 32, 48, 256})
        QVERIFY(icon.availableSizes().contains(QSize(size, size)));
    QCOMPARE(m_window.windowIcon().availableSizes(), icon.availableSizes());
}

void TestApplication::errorReport_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("plain") << "/home/u/.config/sorvane/sorvane.ini に書き込めません"
                           << "/home/u/.config/sorvane/sorvane.ini に書き込めません.";
    QTest::newRow("already ends with a dot") << "Disk full."
                                             << "Disk full.";
}

void TestApplication::errorReport() {
    QFETCH(QString, message);
    QFETCH(QString, shown);
    // Must exist before the report is shown, because the box holds up the call until its button is
    // pressed.
    MessageBoxAnswer answer(QMessageBox::Ok);
    showErrorReport(message, &m_window);
    QVERIFY(answer.seen);
    QCOMPARE(answer.text, shown);
    QCOMPARE(answer.title, QStringLiteral("Sorvane"));
    QCOMPARE(answer.parent.data(), &m_window);
}

void TestApplication::exceptionsEndInTheErrorReport_data() {
    QTest::addColumn<bool>("standard");
    QTest::addColumn<QString>("shown");
    QTest::newRow("std::exception") << true << "ファイルを開けません.";
    QTest::newRow("anything else") << false << "不明なエラーが発生しました.";
}

void TestApplication::exceptionsEndInTheErrorReport() {
    QFETCH(bool, standard);
    QFETCH(QString, shown);
    ThrowingObject faulty(standard);
    MessageBoxAnswer answer(QMessageBox::Ok);
    // Heap-allocated because the event queue takes ownership and deletes it. The next line
    // delivers it, so the throw happens inside event dispatch and not in a direct call from the
    // test.
    QCoreApplication::postEvent(&faulty, new QEvent(QEvent::User));
    QCoreApplication::processEvents();
    QVERIFY(answer.seen);
    QCOMPARE(answer.text, shown);
    QCOMPARE(answer.title, QStringLiteral("Sorvane"));
}

int main(int argc, char *argv[]) {
    // Constructed before the test object, whose window member needs a living application, and
    // destroyed after it. QTEST_MAIN would create a plain QApplication instead of this one.
    SorvaneApplication app(argc, argv);
    TestApplication test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_Application.moc"
