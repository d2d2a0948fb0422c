// A window painted at most once a frame still paints every change it was asked for.
#include "FramePacer.h"

#include <QTest>
#include <QWidget>

#include "TestSupport.h"

namespace {

// Remembers the last text it painted.
class Painted : public QWidget {
public:
    QString text;
    QString painted;
    int paints = 0;

protected:
    void paintEvent(QPaintEvent *) override {
        painted = text;
        ++paints;
    }
};

} // namespace

class TestFramePacer : public QObject {
    Q_OBJECT
private slots:
    void heldUpdatesAreNotLost();
};

void TestFramePacer::heldUpdatesAreNotLost() {
    Painted window;
    new FramePacer(&window);
    window.resize(100, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Changes one right after another, each in an event-loop pass of its own, and then a
    // repaint that asks for an immediate paint: the last one is shown in the end.
    for (const char *text : {"one", "two", "three"}) {
        window.text = QString::fromLatin1(text);
        window.update();
        QCoreApplication::processEvents();
    }
    window.text = QStringLiteral("four");
    window.repaint();
    QVERIFY(TestSupport::waitUntil([&] { return window.painted == QLatin1String("four"); }));
    const int paints = window.paints;
    // Nothing is painted again without a change.
    QTest::qWait(100);
    QCOMPARE(window.paints, paints);
}

QTEST_MAIN(TestFramePacer)
#include "tst_FramePacer.moc"
