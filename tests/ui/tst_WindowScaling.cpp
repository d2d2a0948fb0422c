// The window on scaled screens: the designed layout grows with the screen's scale, so the minimum
// and the first-start size grow with it, while the settings file keeps the screen's own pixels
// and their scale.
// Run once per scale factor (QT_SCALE_FACTOR) on the two screens of TwoScreens.json, the second
// of twice the first one's scale.
#include "Main.h"
#include "SettingsLocation.h"
#include "TemporaryConfig.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <algorithm>

namespace {

// The outer window's minimum and first-start size as designed, at 96 pixels per inch.
constexpr QSize DesignedOuterSize(545, 626);

QSize scaled(const QSize &size, qreal factor) {
    return QSize(qRound(size.width() * factor), qRound(size.height() * factor));
}

// The outer window in the pixels of its screen.
QSize outerPixels(const QWidget &window) {
    return scaled(window.frameGeometry().size(), window.devicePixelRatioF());
}

QScreen *screenNamed(const QString &name) {
    const QList<QScreen *> screens = QGuiApplication::screens();
    const auto found = std::find_if(screens.begin(), screens.end(),
                                    [&](const QScreen *screen) { return screen->name() == name; });
    return found == screens.end() ? nullptr : *found;
}

// A place well inside the screen, in desktop coordinates as the settings file keeps places.
QPoint placeOn(const QScreen *screen) {
    return screen->availableGeometry().topLeft() + QPoint(40, 40);
}

void showAndWait(QWidget &window) {
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
}

// The designer's controls, without Qt's own parts of composite widgets.
bool isDesigned(const QWidget *widget) {
    return !widget->objectName().isEmpty() &&
           !widget->objectName().startsWith(QLatin1String("qt_"));
}

} // namespace

class TestWindowScaling : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void firstStartShowsEveryControl();
    void minimumFollowsScreen();
    void resizedWindowReopensInScreenPixels();
    void storedSizeOpensAtItsScale_data();
    void storedSizeOpensAtItsScale();
    void sizeSavedAtOneScaleReopensAtAnother();
    void storedPlaceKeptOnTheScreen_data();
    void storedPlaceKeptOnTheScreen();

private:
    int storedValue(const char *key) const;
    QSize storedSize() const;
    void writeSettings(const QByteArray &content) const;

    TemporaryConfig m_config;
    QString m_iniPath;
    qreal m_factor = 1;
    QScreen *m_plain = nullptr;
    QScreen *m_dense = nullptr;
};

void TestWindowScaling::initTestCase() {
    // A window closed by a test must not end the test program.
    QApplication::setQuitOnLastWindowClosed(false);
    m_iniPath = settingsFilePath();
    bool isNumber = false;
    m_factor = qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toDouble(&isNumber);
    QVERIFY(isNumber);
    m_plain = screenNamed(QStringLiteral("plain"));
    m_dense = screenNamed(QStringLiteral("dense"));
    QVERIFY2(m_plain && m_dense, "runs on the screens of TwoScreens.json");
    QCOMPARE(m_plain->devicePixelRatio(), m_factor);
    QCOMPARE(m_dense->devicePixelRatio(), 2 * m_factor);
}

void TestWindowScaling::init() {
    QFile::remove(m_iniPath);
}

// A number of the file's section "Main" as the window saved it, 0 where there is none.
int TestWindowScaling::storedValue(const char *key) const {
    QFile file(m_iniPath);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QRegularExpression line(QStringLiteral("^%1=(\\d+)\\r?$").arg(QLatin1String(key)),
                                  QRegularExpression::MultilineOption);
    return line.match(QString::fromUtf8(file.readAll())).captured(1).toInt();
}

QSize TestWindowScaling::storedSize() const {
    return QSize(storedValue("Width"), storedValue("Height"));
}

void TestWindowScaling::writeSettings(const QByteArray &content) const {
    QVERIFY(QDir().mkpath(QFileInfo(m_iniPath).absolutePath()));
    QFile file(m_iniPath);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), content.size());
}

void TestWindowScaling::firstStartShowsEveryControl() {
    TSorvaneMain window;
    showAndWait(window);
    QCOMPARE(window.screen(), m_plain);
    QCOMPARE(outerPixels(window), scaled(DesignedOuterSize, m_factor));

    // Each control lies inside the client area and inside its part of the window, the panel or
    // the page of its tab, which would cut it off otherwise; a radio button or check box in a
    // group lies inside the group's frame, and a radio button is as wide as its caption needs
    // (the designed "指定する" boxes are a few pixels narrower than Qt's hint, their caption
    // whole).
    auto *tabs = window.findChild<QTabWidget *>(QStringLiteral("PageControl1"));
    auto *panel = window.findChild<QWidget *>(QStringLiteral("Panel1"));
    QVERIFY(tabs && panel);
    QStringList shown;
    for (int tab = 0; tab < tabs->count(); ++tab) {
        window.setActiveTab(tab);
        QCoreApplication::processEvents();
        for (QWidget *part : {panel, tabs->currentWidget()}) {
            for (const QWidget *control : part->findChildren<QWidget *>()) {
                if (!isDesigned(control) || control->isHidden())
                    continue;
                const QRect inWindow(control->mapTo(&window, QPoint()), control->size());
                const QRect inPart(control->mapTo(part, QPoint()), control->size());
                const QByteArray where = control->objectName().toUtf8() + " at " +
                                         QByteArray::number(inWindow.x()) + "," +
                                         QByteArray::number(inWindow.y());
                QVERIFY2(window.rect().contains(inWindow), where.constData());
                QVERIFY2(part->rect().contains(inPart), where.constData());
                const auto *group = qobject_cast<const QGroupBox *>(control->parentWidget());
                const bool isRadio = qobject_cast<const QRadioButton *>(control);
                if (group && (isRadio || qobject_cast<const QCheckBox *>(control)))
                    QVERIFY2(group->contentsRect().contains(control->geometry()),
                             where.constData());
                if (group && isRadio)
                    QVERIFY2(control->sizeHint().width() <= control->width(), where.constData());
                shown << control->objectName();
            }
        }
        // The designed places fit: the page shows no scroll bar.
        const auto *scrollArea = tabs->currentWidget()->findChild<QScrollArea *>();
        QVERIFY(scrollArea);
        QCOMPARE(scrollArea->verticalScrollBar()->maximum(), 0);
        QCOMPARE(scrollArea->horizontalScrollBar()->maximum(), 0);
    }
    // Every control the window has was looked at.
    QStringList designed;
    const QStringList parts = {"Panel1",    "PageControl1", "LosslessTab",
                               "HybridTab", "UnpackTab",    "ReplayGainTab"};
    for (const QWidget *control : window.findChildren<QWidget *>()) {
        if (isDesigned(control) && !control->isHidden() && !parts.contains(control->objectName()))
            designed << control->objectName();
    }
    shown.removeDuplicates(); // the panel once with each tab
    shown.sort();
    designed.sort();
    QCOMPARE(shown, designed);

    // The list's last column, 状態, is not cut off either.
    const QHeaderView *header = window.listView()->horizontalHeader();
    const int lastColumn = header->count() - 1;
    QVERIFY(header->sectionViewportPosition(lastColumn) + header->sectionSize(lastColumn) <=
            window.listView()->viewport()->width());
}

void TestWindowScaling::minimumFollowsScreen() {
    TSorvaneMain window;
    showAndWait(window);
    for (QScreen *screen : {m_plain, m_dense, m_plain}) {
        window.move(placeOn(screen));
        QVERIFY(QTest::qWaitFor([&] { return window.screen() == screen; }));
        window.resize(1, 1);
        QCoreApplication::processEvents();
        QCOMPARE(outerPixels(window), scaled(DesignedOuterSize, screen->devicePixelRatio()));
    }
}

void TestWindowScaling::resizedWindowReopensInScreenPixels() {
    QSize pixels;
    {
        TSorvaneMain window;
        showAndWait(window);
        const QSize frame = window.frameGeometry().size() - window.size();
        window.resize(QSize(700, 800) - frame);
        QVERIFY(QTest::qWaitFor([&] { return window.frameGeometry().size() == QSize(700, 800); }));
        pixels = outerPixels(window);
        QCOMPARE(pixels, scaled(QSize(700, 800), m_factor));
        QVERIFY(window.close());
    }
    QCOMPARE(storedSize(), pixels);

    TSorvaneMain reopened;
    showAndWait(reopened);
    QCOMPARE(outerPixels(reopened), pixels);
}

// The pixels per inch a row's file holds: a number, or one of these.
constexpr int AtTheScreensScale = 0;
constexpr int NoScaleKey = -1; // a file from before the key, its size at 100 %

void TestWindowScaling::storedSizeOpensAtItsScale_data() {
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QSize>("stored");
    QTest::addColumn<int>("pixelsPerInch");

    QTest::newRow("designed size, file without scale") << "plain" << QSize(545, 626) << NoScaleKey;
    QTest::newRow("larger, file without scale") << "plain" << QSize(700, 800) << NoScaleKey;
    QTest::newRow("minimum saved at 150 %") << "plain" << QSize(818, 939) << 144;
    QTest::newRow("wide and low") << "plain" << QSize(1500, 660) << AtTheScreensScale;
    QTest::newRow("large") << "plain" << QSize(1200, 1320) << AtTheScreensScale;
    QTest::newRow("large, on the denser screen")
        << "dense" << QSize(1200, 1320) << AtTheScreensScale;
    QTest::newRow("larger, on the denser screen")
        << "dense" << QSize(2400, 2640) << AtTheScreensScale;
}

// A stored size opens at the same size in device-independent pixels on a screen of any scale,
// and is stored again in that screen's pixels with its scale.
void TestWindowScaling::storedSizeOpensAtItsScale() {
    QFETCH(QString, screen);
    QFETCH(QSize, stored);
    QFETCH(int, pixelsPerInch);

    QScreen *target = screenNamed(screen);
    const int screenPixelsPerInch = qRound(96 * target->devicePixelRatio());
    if (pixelsPerInch == AtTheScreensScale)
        pixelsPerInch = screenPixelsPerInch;
    const QPoint place = placeOn(target);
    QByteArray file = QStringLiteral("[Main]\nHeight=%1\nWidth=%2\nTop=%3\nLeft=%4\n")
                          .arg(stored.height())
                          .arg(stored.width())
                          .arg(place.y())
                          .arg(place.x())
                          .toLatin1();
    if (pixelsPerInch != NoScaleKey)
        file += "PixelsPerInch=" + QByteArray::number(pixelsPerInch) + "\n";
    writeSettings(file);
    // A size below the designed minimum opens at the minimum.
    const QSize expected = scaled(stored, 96.0 / (pixelsPerInch == NoScaleKey ? 96 : pixelsPerInch))
                               .expandedTo(DesignedOuterSize);

    for (int start = 0; start < 2; ++start) {
        TSorvaneMain window;
        showAndWait(window);
        QCOMPARE(window.screen(), target);
        QCOMPARE(window.frameGeometry().topLeft(), place);
        QCOMPARE(window.frameGeometry().size(), expected);
        QVERIFY(window.close());
        QCOMPARE(storedSize(), outerPixels(window));
        QCOMPARE(storedValue("PixelsPerInch"), screenPixelsPerInch);
    }
}

// Closed on the denser screen and started on the other one, as after a change of the desktop's
// scale: the size the window saved reopens at the same size in device-independent pixels.
void TestWindowScaling::sizeSavedAtOneScaleReopensAtAnother() {
    {
        TSorvaneMain window;
        showAndWait(window);
        window.move(placeOn(m_dense));
        QVERIFY(QTest::qWaitFor([&] { return window.screen() == m_dense; }));
        const QSize frame = window.frameGeometry().size() - window.size();
        window.resize(QSize(700, 800) - frame);
        QVERIFY(QTest::qWaitFor([&] { return window.frameGeometry().size() == QSize(700, 800); }));
        QVERIFY(window.close());
    }
    QCOMPARE(storedSize(), scaled(QSize(700, 800), m_dense->devicePixelRatio()));

    // The next start at the other screen's place.
    QFile file(m_iniPath);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(file.readAll());
    file.close();
    const QPoint place = placeOn(m_plain);
    text.replace(
        QRegularExpression(QStringLiteral("^Top=-?\\d+"), QRegularExpression::MultilineOption),
        QStringLiteral("Top=%1").arg(place.y()));
    text.replace(
        QRegularExpression(QStringLiteral("^Left=-?\\d+"), QRegularExpression::MultilineOption),
        QStringLiteral("Left=%1").arg(place.x()));
    writeSettings(text.toUtf8());

    TSorvaneMain reopened;
    showAndWait(reopened);
    QCOMPARE(reopened.screen(), m_plain);
    QCOMPARE(reopened.frameGeometry().size(), QSize(700, 800));
}

void TestWindowScaling::storedPlaceKeptOnTheScreen_data() {
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QPoint>("place");
    QTest::addColumn<QSize>("stored"); // in device-independent pixels
    QTest::addColumn<QRect>("expected");

    const QRect plain = m_plain->availableGeometry();
    const QRect dense = m_dense->availableGeometry();
    const QSize size(700, 800);
    QTest::newRow("past the bottom")
        << "plain" << QPoint(plain.left() + 40, plain.bottom() - 100) << size
        << QRect(QPoint(plain.left() + 40, plain.bottom() + 1 - size.height()), size);
    QTest::newRow("past the right edge of the denser screen")
        << "dense" << QPoint(dense.right() - 200, dense.top() + 40) << size
        << QRect(QPoint(dense.right() + 1 - size.width(), dense.top() + 40), size);
    QTest::newRow("past the bottom right corner of the denser screen")
        << "dense" << dense.bottomRight() - QPoint(200, 100) << size
        << QRect(dense.bottomRight() + QPoint(1, 1) - QPoint(size.width(), size.height()), size);
    // A file from a screen larger than both.
    QTest::newRow("larger than the screen, near its bottom left corner")
        << "plain" << QPoint(plain.left() + 40, plain.bottom() - 100) << QSize(9000, 6000) << plain;
    QTest::newRow("larger than the denser screen, near its top left corner")
        << "dense" << dense.topLeft() + QPoint(40, 40) << QSize(9000, 6000) << dense;
    // Scaled, the screens keep their pixels' origins and shrink, which leaves a gap between them.
    if (plain.right() + 1 < dense.left()) {
        QTest::newRow("partly in the gap between the screens")
            << "plain" << QPoint(plain.right() - 200, plain.top() + 40) << size
            << QRect(QPoint(plain.right() + 1 - size.width(), plain.top() + 40), size);
    }
}

// A stored place whose title area a screen shows, with a window that reaches beyond the screen,
// opens moved onto that screen, and shrunk to it where it is larger; it is stored again as it
// opened.
void TestWindowScaling::storedPlaceKeptOnTheScreen() {
    QFETCH(QString, screen);
    QFETCH(QPoint, place);
    QFETCH(QSize, stored);
    QFETCH(QRect, expected);

    QScreen *target = screenNamed(screen);
    const int pixelsPerInch = qRound(96 * target->devicePixelRatio());
    const QSize pixels = scaled(stored, target->devicePixelRatio());
    writeSettings(QStringLiteral("[Main]\nHeight=%1\nWidth=%2\nTop=%3\nLeft=%4\n"
                                 "PixelsPerInch=%5\n")
                      .arg(pixels.height())
                      .arg(pixels.width())
                      .arg(place.y())
                      .arg(place.x())
                      .arg(pixelsPerInch)
                      .toLatin1());
    for (int start = 0; start < 2; ++start) {
        TSorvaneMain window;
        showAndWait(window);
        QCOMPARE(window.screen(), target);
        QCOMPARE(window.frameGeometry(), expected);
        QVERIFY(window.close());
        QCOMPARE(storedValue("Top"), expected.top());
        QCOMPARE(storedValue("Left"), expected.left());
    }
}

QTEST_MAIN(TestWindowScaling)
#include "tst_WindowScaling.moc"
