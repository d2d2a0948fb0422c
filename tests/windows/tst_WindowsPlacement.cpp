// The window under Windows' own window frames, run once per scale factor (QT_SCALE_FACTOR, which
// Wine hands on from WINEQT_SCALE_FACTOR): a place stored by a larger screen, or by the window
// itself where the system let it reach beyond the screen, opens with the whole frame, title bar
// and edges, inside the screen's available area.
#include "Main.h"
#include "SettingsLocation.h"

#include <QApplication>
#include <QFile>
#include <QScreen>
#include <QTest>

namespace {

QByteArray describe(const QRect &rect) {
    return QByteArray::number(rect.x()) + "," + QByteArray::number(rect.y()) + " " +
           QByteArray::number(rect.width()) + "x" + QByteArray::number(rect.height());
}

void showAndWait(QWidget &window) {
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
}

} // namespace

class TestWindowsPlacement : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void storedPlaceOpensOnTheScreen_data();
    void storedPlaceOpensOnTheScreen();
    void placeLeftBeyondTheScreenReopensOnIt();

private:
    void writeSettings(const QByteArray &content) const;
    // The window's whole frame lies inside the available area, and the frame is Windows' own.
    void verifyOnTheScreen(const QWidget &window) const;

    QRect m_available;
    qreal m_scale = 1;
};

void TestWindowsPlacement::initTestCase() {
    QApplication::setQuitOnLastWindowClosed(false);
    m_available = QGuiApplication::primaryScreen()->availableGeometry();
    m_scale = QGuiApplication::primaryScreen()->devicePixelRatio();
    QCOMPARE(m_scale, qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toDouble());
    qInfo("available area %s at a scale of %g", describe(m_available).constData(), m_scale);
}

void TestWindowsPlacement::init() {
    QFile::remove(settingsFilePath());
}

void TestWindowsPlacement::cleanup() {
    QFile::remove(settingsFilePath());
}

void TestWindowsPlacement::writeSettings(const QByteArray &content) const {
    QFile file(settingsFilePath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), content.size());
}

void TestWindowsPlacement::verifyOnTheScreen(const QWidget &window) const {
    const QRect frame = window.frameGeometry();
    QVERIFY2(frame.top() < window.geometry().top(), "framed with a title bar");
    QVERIFY2(m_available.contains(frame),
             (describe(frame) + " on " + describe(m_available)).constData());
}

void TestWindowsPlacement::storedPlaceOpensOnTheScreen_data() {
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QSize>("expected"); // the outer size, in device-independent pixels

    const auto file = [](QPoint place, QSize pixels, int pixelsPerInch) {
        return QStringLiteral("[Main]\r\nHeight=%1\r\nWidth=%2\r\nTop=%3\r\nLeft=%4\r\n"
                              "PixelsPerInch=%5\r\n")
            .arg(pixels.height())
            .arg(pixels.width())
            .arg(place.y())
            .arg(place.x())
            .arg(pixelsPerInch)
            .toLatin1();
    };
    const QSize designed = QSize(545, 626).boundedTo(m_available.size());
    const QPoint nearBottom(m_available.left() + 40, m_available.bottom() - 100);
    const QPoint nearCorner = m_available.bottomRight() - QPoint(300, 100);
    QTest::newRow("designed size saved at 150 %, near the bottom")
        << file(nearBottom, QSize(818, 939), 144) << designed;
    QTest::newRow("designed size saved at 100 %, near the bottom right corner")
        << file(nearCorner, QSize(545, 626), 96) << designed;
    QTest::newRow("larger screen's window, near the bottom right corner")
        << file(nearCorner, QSize(3840, 2400), 96) << m_available.size();
}

void TestWindowsPlacement::storedPlaceOpensOnTheScreen() {
    QFETCH(QByteArray, settings);
    QFETCH(QSize, expected);

    writeSettings(settings);
    TSorvaneMain window;
    showAndWait(window);
    verifyOnTheScreen(window);
    QCOMPARE(window.frameGeometry().size(), expected);
}

// The system lets a window be moved partly off the screen; closed there, it reopens on it.
void TestWindowsPlacement::placeLeftBeyondTheScreenReopensOnIt() {
    {
        TSorvaneMain window;
        showAndWait(window);
        const QPoint beyond = m_available.bottomRight() - QPoint(300, 200);
        window.move(beyond);
        QVERIFY(QTest::qWaitFor([&] { return window.frameGeometry().topLeft() == beyond; }));
        QVERIFY(window.close());
    }
    TSorvaneMain reopened;
    showAndWait(reopened);
    verifyOnTheScreen(reopened);
}

QTEST_MAIN(TestWindowsPlacement)
#include "tst_WindowsPlacement.moc"
