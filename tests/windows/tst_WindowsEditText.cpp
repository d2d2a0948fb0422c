// The text of edit fields and spin boxes is drawn under Wine, with the platform options the
// program chooses, in the window's font and in the font Wine stands in with for Windows' dialog
// font when those are missing: a field of the window's size grabbed with its text holds more dark
// pixels than the same field empty.
#include "GuiPlatform.h"

#include <QApplication>
#include <QFontDatabase>
#include <QImage>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>

namespace {

// The dark pixels of a field, inside its frame: its text and caret.
int darkPixels(QWidget &field) {
    const QImage image = field.grab().toImage();
    int count = 0;
    for (int y = 3; y < image.height() - 3; ++y) {
        for (int x = 3; x < image.width() - 3; ++x)
            count += qGray(image.pixel(x, y)) < 128;
    }
    return count;
}

} // namespace

class TestWindowsEditText : public QObject {
    Q_OBJECT
private slots:
    void textDrawn_data();
    void textDrawn();
};

void TestWindowsEditText::textDrawn_data() {
    QTest::addColumn<QString>("family");
    QTest::addColumn<bool>("spinBox");
    const QString standIn = QStringLiteral("DejaVu Math TeX Gyre");
    for (const QString &family : {QApplication::font().family(), standIn}) {
        QTest::addRow("edit field, %s", qPrintable(family)) << family << false;
        QTest::addRow("spin box, %s", qPrintable(family)) << family << true;
    }
}

void TestWindowsEditText::textDrawn() {
    QFETCH(QString, family);
    QFETCH(bool, spinBox);
    if (!QFontDatabase::families().contains(family))
        QSKIP("The font is not installed here");
    QFont font(family);
    font.setPointSize(8);

    // The size of the window's fields; the spin box shows a blank at its minimum.
    QLineEdit edit;
    QSpinBox spin;
    spin.setRange(0, 16);
    spin.setSpecialValueText(QStringLiteral(" "));
    QWidget &field = spinBox ? static_cast<QWidget &>(spin) : edit;
    field.setFont(font);
    field.resize(89, 21);
    const int empty = darkPixels(field);
    if (spinBox)
        spin.setValue(16);
    else
        edit.setText(QStringLiteral("-x3 -m 256"));
    const int written = darkPixels(field);
    QVERIFY2(
        written > empty + 10,
        qPrintable(
            QStringLiteral("%1 dark pixels with the text, %2 without").arg(written).arg(empty)));
}

int main(int argc, char *argv[]) {
    chooseGuiPlatformOptions();
    QApplication app(argc, argv);
    TestWindowsEditText test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_WindowsEditText.moc"
