// The window on a screen lower than its designed layout at the screen's scale: run once per
// screen and scale, a screen of the platform's own pixels scaled by QT_SCALE_FACTOR.
#include "Main.h"
#include "SettingsLocation.h"
#include "TemporaryConfig.h"
#include "WindowControls.h"

#include <QDir>
#include <QFile>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>

namespace {

// The outer window's designed size in device-independent pixels, and the tab area's height.
constexpr QSize DesignedOuterSize(545, 626);
constexpr int DesignedTabAreaHeight = 250;

// The designer's controls, without Qt's own parts of composite widgets.
bool isDesigned(const QWidget *widget) {
    return !widget->objectName().isEmpty() &&
           !widget->objectName().startsWith(QLatin1String("qt_"));
}

QByteArray nameAndPlace(const QWidget *control, const QRect &place) {
    return control->objectName().toUtf8() + " at " + QByteArray::number(place.x()) + "," +
           QByteArray::number(place.y()) + " " + QByteArray::number(place.width()) + "x" +
           QByteArray::number(place.height());
}

} // namespace

class TestSmallScreen : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void windowFitsTheScreen_data();
    void windowFitsTheScreen();
    void everyControlCanBeReached();
    void focusScrollsIntoView();

private:
    TemporaryConfig m_config;
    QString m_iniPath;
    QRect m_available;
};

void TestSmallScreen::initTestCase() {
    QApplication::setQuitOnLastWindowClosed(false);
    m_iniPath = settingsFilePath();
    m_available = QGuiApplication::primaryScreen()->availableGeometry();
    QVERIFY2(m_available.height() < DesignedOuterSize.height(),
             "runs on a screen lower than the designed window");
}

void TestSmallScreen::init() {
    QFile::remove(m_iniPath);
}

void TestSmallScreen::windowFitsTheScreen_data() {
    QTest::addColumn<QByteArray>("settings");
    QTest::newRow("first start") << QByteArray();
    QTest::newRow("stored larger than the screen")
        << QByteArray("[Main]\nHeight=2000\nWidth=3000\nTop=0\nLeft=0\n");
    // Files from a larger screen, whose title area this screen shows: the window is moved onto
    // the screen, and shrunk where it is larger.
    const auto place = [](int top, int left, const char *size) {
        return "[Main]\n" + QByteArray(size) + "Top=" + QByteArray::number(top) +
               "\nLeft=" + QByteArray::number(left) + "\n";
    };
    const int nearBottom = m_available.bottom() - 60;
    const int nearRight = m_available.right() - 300;
    QTest::newRow("designed size near the bottom right")
        << place(nearBottom, nearRight, "Height=626\nWidth=545\n");
    QTest::newRow("larger than the screen, near the bottom right")
        << place(nearBottom, nearRight, "Height=2400\nWidth=3840\nPixelsPerInch=96\n");
    QTest::newRow("saved at 200 %, near the bottom")
        << place(nearBottom, m_available.left(), "Height=1252\nWidth=1090\nPixelsPerInch=192\n");
}

// The whole window, its bottom edge too, lies on the screen, and it cannot be made larger than
// the screen holds by shrinking it either.
void TestSmallScreen::windowFitsTheScreen() {
    QFETCH(QByteArray, settings);
    if (!settings.isEmpty()) {
        QVERIFY(QDir().mkpath(QFileInfo(m_iniPath).absolutePath()));
        QFile file(m_iniPath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(settings), settings.size());
    }
    TSorvaneMain window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY2(m_available.contains(window.frameGeometry()),
             nameAndPlace(&window, window.frameGeometry()).constData());

    window.resize(1, 1);
    QCoreApplication::processEvents();
    QCOMPARE(window.frameGeometry().size(), DesignedOuterSize.boundedTo(m_available.size()));
}

// At the smallest size the screen allows, the panel shows every control, and the tab area,
// lower than designed where the panel needs the room, scrolls to each control of its pages.
void TestSmallScreen::everyControlCanBeReached() {
    TSorvaneMain window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.resize(1, 1);
    QCoreApplication::processEvents();

    auto *panel = control(window, QStringLiteral("Panel1"));
    for (const QWidget *item : panel->findChildren<QWidget *>()) {
        if (!isDesigned(item))
            continue;
        const QRect inWindow(item->mapTo(&window, QPoint()), item->size());
        QVERIFY2(window.rect().contains(inWindow), nameAndPlace(item, inWindow).constData());
    }

    auto *tabs = control<QTabWidget>(window, QStringLiteral("PageControl1"));
    const bool tabAreaLower = tabs->height() < DesignedTabAreaHeight;
    for (int tab = 0; tab < tabs->count(); ++tab) {
        window.setActiveTab(tab);
        QCoreApplication::processEvents();
        auto *scrollArea = tabs->currentWidget()->findChild<QScrollArea *>();
        QVERIFY(scrollArea);
        QCOMPARE(scrollArea->verticalScrollBar()->maximum() > 0, tabAreaLower);
        const QWidget *viewport = scrollArea->viewport();
        for (QWidget *item : scrollArea->widget()->findChildren<QWidget *>()) {
            if (!isDesigned(item) || item->isHidden())
                continue;
            scrollArea->ensureWidgetVisible(item, 0, 0);
            const QRect inViewport(item->mapTo(viewport, QPoint()), item->size());
            QVERIFY2(viewport->rect().contains(inViewport),
                     nameAndPlace(item, inViewport).constData());
        }
    }
}

// Tab onto a control of the page out of sight scrolls the page to show it, and back.
void TestSmallScreen::focusScrollsIntoView() {
    TSorvaneMain window;
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    window.resize(1, 1);
    QCoreApplication::processEvents();
    auto *tabs = control<QTabWidget>(window, QStringLiteral("PageControl1"));
    if (tabs->height() >= DesignedTabAreaHeight)
        QSKIP("the tab area has its designed height here");

    const QWidget *viewport = tabs->currentWidget()->findChild<QScrollArea *>()->viewport();
    for (const char *name : {"BrawseButton1", "RadioGroup1Item0"}) {
        QWidget *item = control(window, QString::fromLatin1(name));
        item->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), item);
        const QRect inViewport(item->mapTo(viewport, QPoint()), item->size());
        QVERIFY2(viewport->rect().contains(inViewport), nameAndPlace(item, inViewport).constData());
    }
}

QTEST_MAIN(TestSmallScreen)
#include "tst_SmallScreen.moc"
