// The options of the three tabs through the window's controls, the boxes the form keeps hidden,
// staying on top, and the About box.
#include "MessageBoxAnswer.h"
#include "WindowTest.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

// Sets the window's options and reads them back, both as one BatchOptions and from the single
// controls, and checks the hidden boxes, staying on top and the About box. The option structs are
// declared as meta types because QtTest keeps the columns of a data table by type, and this has to
// precede their use in addColumn and QFETCH. The round trip first loads other values and then the
// expected ones, so a control that is not set shows up. The window and its helpers come from
// WindowTest.
Q_DECLARE_METATYPE(LosslessOptions)
Q_DECLARE_METATYPE(HybridOptions)
Q_DECLARE_METATYPE(UnpackOptions)
Q_DECLARE_METATYPE(GainOptions)

class TestWindowOptions : public WindowTest {
    Q_OBJECT

private slots:
    void hiddenBoxesStayHidden();
    void optionsRoundTrip_data();
    void optionsRoundTrip();
    void stayOnTop();
    void aboutBox();
};

void TestWindowOptions::hiddenBoxesStayHidden() {
    m_window->show();
    // Loads the default options, under which all three hidden boxes are checked, as the last check
    // of the loop expects.
    m_window->setBatchOptions(BatchOptions{});
    // Indexed by the tab number: each of the first three tabs has one such box. The ReplayGain tab
    // has none here.
    const char *const hidden[] = {"CheckBox5", "CheckBox13", "CheckBox18"};
    for (int tab = 0; tab < 3; ++tab) {
        m_window->setActiveTab(tab);
        QCoreApplication::processEvents();
        QCOMPARE(m_window->activeTab(), tab);
        QWidget *box = control<QWidget>(*m_window, hidden[tab]);
        // isHidden() tells of the box itself. isVisible() alone would prove little, being false
        // also for any box on a page that is not showing.
        QVERIFY(box->isHidden());
        QVERIFY(!box->isVisible());
        // Kept all the same, for the settings file.
        QVERIFY(control<QCheckBox>(*m_window, hidden[tab])->isChecked());
    }
}

void TestWindowOptions::optionsRoundTrip_data() {
    QTest::addColumn<LosslessOptions>("lossless");
    QTest::addColumn<HybridOptions>("hybrid");
    QTest::addColumn<UnpackOptions>("unpack");
    // Enums go through the table as int and are cast back when the expected options are built.
    QTest::addColumn<int>("tab");
    QTest::addColumn<int>("jobs");
    QTest::addColumn<int>("existing");
    QTest::addColumn<int>("unpackFormat");
    QTest::addColumn<QList<bool>>("folders"); // subfolders, keep folders, companions
    QTest::addColumn<GainOptions>("gain");
    QTest::addColumn<bool>("replayGain"); // after compressing, on both tabs

    QTest::newRow("first start") << LosslessOptions{} << HybridOptions{} << UnpackOptions{}
                                 << int(LosslessTab) << 1 << int(ExistingFiles::Replace)
                                 << int(UnpackFormat::Original) << QList<bool>{false, false, false}
                                 << GainOptions{} << false;

    LosslessOptions lossless;
    // The last of the four modes, which are numbered from 0 as the items of RadioGroup1 are.
    lossless.mode = 3;
    lossless.useExtraOptions = true;
    // The spaces at both ends have to come back as well: the text must not be trimmed on its way
    // through the edit.
    lossless.extraOptions = QStringLiteral(" -x6 ");
    lossless.deleteSource = true;
    lossless.selfExtractor = true;
    lossless.copyTimeStamp = false;
    lossless.runMinimized = false;
    lossless.rawMode = true;
    lossless.outputFolder = QStringLiteral("/tmp/out put/");
    HybridOptions hybrid;
    // An empty bit rate has to stay empty and not turn into a default.
    hybrid.bitRate = QString();
    hybrid.quality = HybridQuality::None;
    hybrid.useExtraOptions = false;
    hybrid.extraOptions = QString();
    hybrid.correctionFile = false;
    hybrid.selfExtractor = true;
    hybrid.deleteSource = true;
    hybrid.copyTimeStamp = false;
    hybrid.runMinimized = false;
    // Quotation marks and the space between them are kept as typed.
    hybrid.outputFolder = QStringLiteral("\"/a b/\"");
    UnpackOptions unpack;
    unpack.useExtraOptions = true;
    unpack.extraOptions = QStringLiteral("-m");
    unpack.verifyOnly = true;
    unpack.deleteSource = true;
    unpack.copyTimeStamp = false;
    unpack.runMinimized = false;
    unpack.outputFolder = QStringLiteral("out/");
    GainOptions gain;
    gain.albumGain = false;
    gain.newFilesOnly = true;
    gain.useExtraOptions = true;
    gain.extraOptions = QStringLiteral(" -i ");
    QTest::newRow("everything changed")
        << lossless << hybrid << unpack << int(UnpackTab) << 16 << int(ExistingFiles::KeepBoth)
        << int(UnpackFormat::Flac) << QList<bool>{true, true, true} << gain << true;

    LosslessOptions noMode;
    // No item has the number -1, so none of the four radio buttons may be checked, and the window
    // has to give back -1 and not 0.
    noMode.mode = -1;
    HybridOptions veryHigh;
    veryHigh.quality = HybridQuality::VeryHigh;
    QTest::newRow("no mode, very high")
        << noMode << veryHigh << UnpackOptions{} << int(HybridTab) << 2 << int(ExistingFiles::Skip)
        << int(UnpackFormat::Original) << QList<bool>{true, false, true} << GainOptions{} << false;
    // Takes the changed gain options with the ReplayGain boxes of the compressing tabs off, so the
    // two are seen to be independent.
    QTest::newRow("ReplayGain tab")
        << LosslessOptions{} << HybridOptions{} << UnpackOptions{} << int(ReplayGainTab) << 3
        << int(ExistingFiles::Replace) << int(UnpackFormat::Original)
        << QList<bool>{false, true, false} << gain << false;
}

// The starting state is worked out from the row: bools are negated, jobs is one higher, and the
// enums move on by one and wrap, so that existing 2 starts from (2 + 1) % 3 = 0. That is a valid
// choice and yet never the expected one.
void TestWindowOptions::optionsRoundTrip() {
    QFETCH(LosslessOptions, lossless);
    QFETCH(HybridOptions, hybrid);
    QFETCH(UnpackOptions, unpack);
    QFETCH(int, tab);
    QFETCH(int, jobs);
    QFETCH(int, existing);
    QFETCH(int, unpackFormat);
    QFETCH(QList<bool>, folders);
    QFETCH(GainOptions, gain);
    QFETCH(bool, replayGain);

    // From a state that differs in every field, so each control has to be set.
    m_window->setBatchOptions(
        {LosslessOptions{0, true, "x", true, true, false, false, true, "y"},
         HybridOptions{"1", HybridQuality::Normal, false, "x", false, true, true, false, false,
                       "y"},
         UnpackOptions{true, "x", true, true, false, false, "y"},
         tab == HybridTab ? LosslessTab : HybridTab, jobs + 1, ExistingFiles((existing + 1) % 3),
         UnpackFormat((unpackFormat + 1) % 2), !folders[0], !folders[1], !folders[2],
         GainOptions{!gain.albumGain, !gain.newFilesOnly, !gain.useExtraOptions, "x"}, !replayGain,
         !replayGain});

    // Filled by position, so the order has to be that of the members of BatchOptions. Neighbouring
    // bools put in the wrong order would still compile. replayGain stands twice, once for each
    // compressing tab.
    const BatchOptions expected{lossless,
                                hybrid,
                                unpack,
                                ModeTab(tab),
                                jobs,
                                ExistingFiles(existing),
                                UnpackFormat(unpackFormat),
                                folders[0],
                                folders[1],
                                folders[2],
                                gain,
                                replayGain,
                                replayGain};
    m_window->setBatchOptions(expected);
    // This alone would also pass if the window only stored the struct, hence the checks of the
    // single controls below.
    QVERIFY(m_window->batchOptions() == expected);
    QCOMPARE(m_window->activeTab(), ModeTab(tab));
    QCOMPARE(control<QSpinBox>(*m_window, "JobsSpinBox")->value(), jobs);
    // The index is compared with the enum's number, so the choices in both combo boxes have to
    // stand in the order of their enums.
    QCOMPARE(control<QComboBox>(*m_window, "ExistingComboBox")->currentIndex(), existing);
    QCOMPARE(control<QComboBox>(*m_window, "UnpackFormatComboBox")->currentIndex(), unpackFormat);
    // In the same order as the folders column: subfolders, keep folders, companions.
    const char *const folderBoxes[] = {"SubfoldersCheckBox", "KeepFoldersCheckBox",
                                       "CompanionsCheckBox"};
    for (int box = 0; box < 3; ++box)
        QCOMPARE(control<QCheckBox>(*m_window, folderBoxes[box])->isChecked(), folders[box]);

    // The controls show it: the item of RadioGroup1 and the quality button.
    for (int item = 0; item < 4; ++item)
        QCOMPARE(control<QRadioButton>(*m_window, QStringLiteral("RadioGroup1Item%1").arg(item))
                     ->isChecked(),
                 item == lossless.mode);
    // Quality 1 belongs to RadioButton1 and so on up to 3, hence the index quality - 1. A quality
    // outside 1 to 3 leaves all three unchecked.
    const char *const qualities[] = {"RadioButton1", "RadioButton2", "RadioButton3"};
    for (int quality = 1; quality <= 3; ++quality)
        QCOMPARE(control<QRadioButton>(*m_window, qualities[quality - 1])->isChecked(),
                 quality == int(hybrid.quality));
}

void TestWindowOptions::stayOnTop() {
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    auto *box = control<QCheckBox>(*m_window, "StayOnTopCheckBox");
    // A check box reacts only on its indicator and text. The default click at the centre could
    // miss both on a wide box, so the click goes to its left end.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
    QVERIFY(m_window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(m_window->stayOnTop());
    // Qt hides a window when its flags are changed, so it has to be shown again each time. The
    // check after switching off is there for the same reason.
    QVERIFY(m_window->isVisible());
    m_window->setStayOnTop(false);
    QVERIFY(!m_window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // Switching off by code has to clear the box too, though nobody clicked it.
    QVERIFY(!box->isChecked());
    QVERIFY(m_window->isVisible());
}

void TestWindowOptions::aboutBox() {
    m_window->show();
    // Has to exist before the click, which returns only once the About box has been answered.
    MessageBoxAnswer answer(QMessageBox::Ok);
    QTest::mouseClick(button("AboutButton"), Qt::LeftButton);
    QVERIFY(answer.seen);
    // The version is written out, so this line has to change along with the program's version.
    QCOMPARE(answer.text, QStringLiteral("Sorvane v1.10"));
    QCOMPARE(answer.title, QStringLiteral("Sorvane"));
    QCOMPARE(answer.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(answer.parent.data(), m_window.get());
}

QTEST_MAIN(TestWindowOptions)
#include "tst_WindowOptions.moc"
