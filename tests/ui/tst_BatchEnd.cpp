// The end of a batch as the user meets it: the summary line under the list, whose error count
// selects the failed entries, the overall bar starting empty, and a long batch that ends while
// the window is not active asking for attention with a desktop notification. Runs on a private
// session bus (dbus-run-session), where the test offers the notification service itself.
#include "Application.h"
#include "BatchEndReport.h"
#include "JobList.h"
#include "Main.h"
#include "ModalAnswer.h"
#include "TemporaryConfig.h"
#include "TestSupport.h"
#include "WindowControls.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>
#include <QTextDocument>

#include <chrono>
#include <memory>

using namespace std::chrono_literals;
using TestSupport::waitUntil;

namespace {

const QString ServiceName = QStringLiteral("org.freedesktop.Notifications");

// The desktop's notification service, as far as Sorvane uses it: records what it is asked to show.
class NotificationService : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    struct Call {
        QString appName;
        QString summary;
        QString desktopEntry;
    };
    QList<Call> calls;

public slots:
    uint Notify(const QString &appName, uint, const QString &, const QString &summary,
                const QString &, const QStringList &, const QVariantMap &hints, int) {
        calls.append({appName, summary, hints.value(QStringLiteral("desktop-entry")).toString()});
        return uint(calls.size());
    }
};

// The summary without its time, which no test can foresee.
QString withoutTime(const QString &summary) {
    static const QRegularExpression time(QStringLiteral(" · \\d+\\.\\d 秒$"));
    QString counts = summary;
    counts.remove(time);
    return counts;
}

} // namespace

class TestBatchEnd : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void summaryOfEachOutcome();
    void errorCountSelectsFailedEntries();
    void overallBarStartsEmpty();
    void barAndSummaryOfABrokenOrSkippedBatch_data();
    void barAndSummaryOfABrokenOrSkippedBatch();
    void attentionWhenEndedUnseen_data();
    void attentionWhenEndedUnseen();

private:
    QPushButton *button(const char *name) const { return control<QPushButton>(*m_window, name); }
    // An entry whose fake tool follows plan.
    void append(const QString &name, const QStringList &plan);
    void runToEnd();
    // The summary line as the user reads it.
    QString summary() const;
    // Makes another window the active one, or the main window again.
    void activate(QWidget *window);

    TemporaryConfig m_config;
    QDBusConnection m_serviceBus{QString()};
    NotificationService m_service;
    TestSupport::InputFolder m_folder;
    std::unique_ptr<TSorvaneMain> m_window;
    std::unique_ptr<QWidget> m_otherWindow;
};

void TestBatchEnd::initTestCase() {
    QApplication::setQuitOnLastWindowClosed(false);
    // A connection of its own, as a service of another program would have.
    m_serviceBus = QDBusConnection::connectToBus(QDBusConnection::SessionBus,
                                                 QStringLiteral("notification-service"));
    QVERIFY2(m_serviceBus.isConnected(), "no session bus: run under dbus-run-session");
    QVERIFY(m_serviceBus.registerObject(QStringLiteral("/org/freedesktop/Notifications"),
                                        &m_service, QDBusConnection::ExportAllSlots));
    QVERIFY2(m_serviceBus.registerService(ServiceName),
             "the notification service is taken: run under dbus-run-session");
}

void TestBatchEnd::init() {
    QVERIFY(m_folder.renew());
    m_service.calls.clear();
    m_window = std::make_unique<TSorvaneMain>();
    m_window->setToolPaths(TestSupport::fakeTools());
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestBatchEnd::cleanup() {
    if (m_window && button("BreakButton")->isEnabled()) {
        button("BreakButton")->click();
        QVERIFY(waitUntil([this] { return !button("BreakButton")->isEnabled(); }));
    }
    m_otherWindow.reset();
    m_window.reset();
}

void TestBatchEnd::append(const QString &name, const QStringList &plan) {
    m_window->jobList()->append(m_folder.fakeInput(name, plan));
}

void TestBatchEnd::runToEnd() {
    QTest::mouseClick(button("ExecButton"), Qt::LeftButton);
    QVERIFY(waitUntil([this] { return !button("BreakButton")->isEnabled(); }));
}

QString TestBatchEnd::summary() const {
    QTextDocument shown;
    shown.setHtml(control<QLabel>(*m_window, "SummaryLabel")->text());
    return shown.toPlainText();
}

void TestBatchEnd::activate(QWidget *window) {
    window->activateWindow();
    QVERIFY(waitUntil([window] { return window->isActiveWindow(); }));
}

void TestBatchEnd::summaryOfEachOutcome() {
    QVERIFY(summary().isEmpty());
    append(QStringLiteral("fails.wav"), {"err fails.wav is not audio\\n", "exit 1"});
    append(QStringLiteral("works.wav"), {"exit 0"});
    append(QStringLiteral("notes.txt"), {});
    append(QStringLiteral("stopped.wav"), {"err 5% done\\n", "sleep 30000", "exit 0"});
    append(QStringLiteral("never.wav"), {"exit 0"});

    QTest::mouseClick(button("ExecButton"), Qt::LeftButton);
    // The line is empty while a batch runs.
    QVERIFY(summary().isEmpty());
    QVERIFY(waitUntil(
        [this] { return m_window->jobList()->entry(3).status.kind() == JobStatus::Percentage; }));
    button("BreakButton")->click();
    QVERIFY(waitUntil([this] { return !button("BreakButton")->isEnabled(); }));

    QVERIFY2(
        QRegularExpression(QStringLiteral("^完了 1 · エラー 1 · 中止 1 · 中断 1 · \\d+\\.\\d 秒$"))
            .match(summary())
            .hasMatch(),
        qPrintable(summary()));

    // A new batch starts with an empty line, and ends with its own.
    m_window->jobList()->remove({0, 2, 3, 4});
    QTest::mouseClick(button("ExecButton"), Qt::LeftButton);
    QVERIFY(summary().isEmpty());
    QVERIFY(waitUntil([this] { return !button("BreakButton")->isEnabled(); }));
    QCOMPARE(withoutTime(summary()), QStringLiteral("完了 1"));
}

void TestBatchEnd::errorCountSelectsFailedEntries() {
    for (const char *name : {"a.wav", "b.wav", "c.wav", "d.wav", "e.wav"}) {
        const bool fails = QByteArray(name) == "b.wav" || QByteArray(name) == "d.wav";
        append(QString::fromLatin1(name), {fails ? "exit 1" : "exit 0"});
    }
    runToEnd();
    QCOMPARE(withoutTime(summary()), QStringLiteral("完了 3 · エラー 2"));
    QTableView *list = m_window->listView();
    list->selectRow(0);

    // Clicked where the user sees the error count.
    auto *line = control<QLabel>(*m_window, "SummaryLabel");
    const QFontMetrics metrics(line->font());
    const QPoint onErrors(metrics.horizontalAdvance(QStringLiteral("完了 3 · ")) +
                              metrics.horizontalAdvance(QStringLiteral("エラー 2")) / 2,
                          line->height() / 2);
    QTest::mouseMove(line, onErrors);
    QTest::mouseClick(line, Qt::LeftButton, {}, onErrors);

    QList<int> selected;
    for (const QModelIndex &row : list->selectionModel()->selectedRows())
        selected << row.row();
    std::sort(selected.begin(), selected.end());
    QCOMPARE(selected, (QList<int>{1, 3}));
    QVERIFY(list->hasFocus());
}

void TestBatchEnd::overallBarStartsEmpty() {
    auto *bar = control<QProgressBar>(*m_window, "TotalProgressBar");
    append(QStringLiteral("a.wav"), {"exit 0"});
    runToEnd();
    QCOMPARE(bar->value(), 100);

    QTest::mouseClick(button("ClearButton"), Qt::LeftButton);
    QCOMPARE(bar->value(), 0);
    QVERIFY(summary().isEmpty());

    append(QStringLiteral("a.wav"), {"exit 0"});
    runToEnd();
    QCOMPARE(bar->value(), 100);
    // A new batch whose tool cannot start: the box about it shows over an empty bar.
    const QString missing = m_folder.filePath(QStringLiteral("missing/wavpack"));
    m_window->setToolPaths({missing, missing, missing});
    int shownUnderTheBox = -1;
    ModalAnswer<QMessageBox> answer([&](QMessageBox *box) {
        shownUnderTheBox = bar->value();
        box->accept();
    });
    QTest::mouseClick(button("ExecButton"), Qt::LeftButton);
    QVERIFY(answer.seen());
    QCOMPARE(shownUnderTheBox, 0);
}

void TestBatchEnd::barAndSummaryOfABrokenOrSkippedBatch_data() {
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<int>("percent");
    QTest::addColumn<QString>("counts");
    QTest::newRow("broken off with nothing done")
        << QStringList{"stopped.wav", "b.wav", "c.wav"} << 0 << QStringLiteral("中断 1");
    QTest::newRow("broken off after one done") << QStringList{"works.wav", "stopped.wav", "c.wav"}
                                               << 33 << QStringLiteral("完了 1 · 中断 1");
    QTest::newRow("every entry skipped")
        << QStringList{"a.txt", "b.txt", "c.txt"} << 100 << QStringLiteral("中止 3");
}

// The bar shows what the batch got through: an entry that ended, skipped ones included, counts,
// one broken off does not, nor do those after it. The summary names the break.
void TestBatchEnd::barAndSummaryOfABrokenOrSkippedBatch() {
    QFETCH(QStringList, names);
    for (const QString &name : names) {
        if (name == QStringLiteral("stopped.wav"))
            append(name, {"err 5% done\\n", "sleep 30000", "exit 0"});
        else
            append(name, {"exit 0"});
    }
    const int stopped = int(names.indexOf(QStringLiteral("stopped.wav")));
    QTest::mouseClick(button("ExecButton"), Qt::LeftButton);
    if (stopped >= 0) {
        QVERIFY(waitUntil([&] {
            return m_window->jobList()->entry(stopped).status.kind() == JobStatus::Percentage;
        }));
        button("BreakButton")->click();
    }
    QVERIFY(waitUntil([this] { return !button("BreakButton")->isEnabled(); }));
    QTEST(control<QProgressBar>(*m_window, "TotalProgressBar")->value(), "percent");
    QTEST(withoutTime(summary()), "counts");
}

void TestBatchEnd::attentionWhenEndedUnseen_data() {
    QTest::addColumn<bool>("active");
    QTest::addColumn<bool>("tookLong");
    QTest::addColumn<bool>("notified");
    QTest::newRow("unseen, long") << false << true << true;
    QTest::newRow("active, long") << true << true << false;
    QTest::newRow("unseen, short") << false << false << false;
}

void TestBatchEnd::attentionWhenEndedUnseen() {
    QFETCH(bool, active);
    QFETCH(bool, tookLong);
    QFETCH(bool, notified);

    auto *report = m_window->findChild<BatchEndReport *>();
    QVERIFY(report);
    // Every batch counts as long; a short one is one under the designed ten seconds.
    if (tookLong)
        report->setAttentionAfter(0ms);
    m_otherWindow = std::make_unique<QWidget>();
    m_otherWindow->show();
    activate(active ? static_cast<QWidget *>(m_window.get()) : m_otherWindow.get());
    append(QStringLiteral("fails.wav"), {"sleep 20", "exit 1"});
    runToEnd();
    const QString failedSummary = summary();

    // Then a batch that surely notifies: any notification of the first one came before its own.
    report->setAttentionAfter(0ms);
    activate(m_otherWindow.get());
    m_window->jobList()->clear();
    append(QStringLiteral("works.wav"), {"sleep 20", "exit 0"});
    runToEnd();
    QVERIFY(waitUntil([this] {
        return !m_service.calls.isEmpty() &&
               withoutTime(m_service.calls.last().summary) == QStringLiteral("完了 1");
    }));

    QStringList shown;
    for (const NotificationService::Call &call : std::as_const(m_service.calls)) {
        shown << call.summary;
        QCOMPARE(call.appName, QStringLiteral("Sorvane"));
        QCOMPARE(call.desktopEntry, QStringLiteral("io.github.sorvane.Sorvane"));
    }
    QStringList expected{summary()};
    if (notified)
        expected.prepend(failedSummary);
    QCOMPARE(shown, expected);
}

// The program's own application object, which names the program and its desktop entry.
int main(int argc, char *argv[]) {
    SorvaneApplication app(argc, argv);
    TestBatchEnd test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_BatchEnd.moc"
