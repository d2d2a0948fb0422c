// The window in the user's language: English on a desktop whose language is English, the texts as
// written with Qt's Japanese everywhere else. This program runs under LC_ALL=en_US.UTF-8, so the
// language comes from the system locale exactly as at a real start.
#include "Application.h"
#include "BatchSummary.h"
#include "IniFile.h"
#include "IntakeMessage.h"
#include "JobList.h"
#include "JobStatus.h"
#include "Main.h"
#include "ModalAnswer.h"
#include "TagReport.h"
#include "TemporaryConfig.h"
#include "TestSupport.h"
#include "Translations.h"
#include "WindowControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>
#include <QXmlStreamReader>

#include <memory>

using TestSupport::waitUntil;

namespace {

// Kana, CJK punctuation and ideographs, full-width forms: what a Japanese text is made of.
bool isJapanese(QChar c) {
    // QString is walked in 16-bit units, so a character outside the Basic Multilingual Plane comes
    // as two surrogates, which match none of these ranges. The typographic quotes “ ” (U+201C,
    // U+201D) and the middle dot of the English texts lie below 0x3000 and do not count. For
    // example, あ is U+3042 and falls in the first range.
    const char16_t u = c.unicode();
    return (u >= 0x3000 && u <= 0x30FF) || (u >= 0x3400 && u <= 0x4DBF) ||
           (u >= 0x4E00 && u <= 0x9FFF) || (u >= 0xF900 && u <= 0xFAFF) ||
           (u >= 0xFF00 && u <= 0xFFEF);
}

// One such character is enough. An empty text gives false, so a caller that must also reject a
// blank translation has to test for that itself.
bool hasJapanese(const QString &text) {
    return std::any_of(text.begin(), text.end(), isJapanese);
}

// Every text a widget tree shows: captions, titles, tool tips, tab and column titles, list cells,
// the texts of actions and combo boxes, each with where it was found.
QList<QPair<QString, QString>> shownTexts(QWidget *root) {
    // Asked for by name on any object, so one list serves buttons, spin boxes, group boxes,
    // actions and progress dialogs alike.
    static const char *const Properties[] = {
        "text",      "plainText", "title",  "windowTitle",      "toolTip",         "statusTip",
        "whatsThis", "prefix",    "suffix", "specialValueText", "placeholderText", "labelText"};
    QList<QPair<QString, QString>> texts;
    // Comes before the children are collected, so that whatever it adds to the tree is in the list
    // below.
    makeEveryPage(*root);
    // findChildren() returns descendants without the root, whose own window title counts too.
    // Children are taken as QObject, not QWidget, because actions are no widgets.
    QObjectList objects{root};
    for (QObject *child : root->findChildren<QObject *>())
        objects.append(child);
    for (QObject *object : std::as_const(objects)) {
        // Names the place in a failure report: the text of AddButton is listed as "QPushButton
        // AddButton.text".
        const QString where = QString::fromLatin1(object->metaObject()->className()) +
                              QLatin1Char(' ') + object->objectName();
        for (const char *property : Properties) {
            // An object without the property returns an invalid QVariant, whose type is not
            // QString, and is passed over. Empty strings are kept; they do no harm to the later
            // checks.
            const QVariant value = object->property(property);
            if (value.typeId() == QMetaType::QString)
                texts.append({value.toString(), where + QLatin1Char('.') + property});
        }
        // Tab titles, combo box choices and model cells are no properties of their widget, so the
        // three branches fetch them through its interface. A tab's title and tool tip are joined
        // into one entry: an exact match on the title works just for tabs without a tool tip.
        if (auto *tabs = qobject_cast<QTabBar *>(object)) {
            for (int i = 0; i < tabs->count(); ++i)
                texts.append({tabs->tabText(i) + tabs->tabToolTip(i), where});
        } else if (auto *combo = qobject_cast<QComboBox *>(object)) {
            for (int i = 0; i < combo->count(); ++i)
                texts.append({combo->itemText(i), where});
        } else if (auto *view = qobject_cast<QAbstractItemView *>(object);
                   view && !qobject_cast<QHeaderView *>(view)) {
            // Header views are item views as well and share the model of their table. The
            // condition above keeps them out, since the table already yields the column titles and
            // cells.
            const QAbstractItemModel *model = view->model();
            if (!model)
                continue;
            for (int column = 0; column < model->columnCount(); ++column)
                texts.append({model->headerData(column, Qt::Horizontal).toString(), where});
            // Limits the work for a view with a long model, such as the folder listing of a file
            // dialog. The indexes have no parent, so of a tree just the top-level rows are read.
            for (int row = 0; row < std::min(model->rowCount(), 50); ++row) {
                for (int column = 0; column < model->columnCount(); ++column) {
                    const QModelIndex cell = model->index(row, column);
                    texts.append({cell.data().toString(), where});
                    texts.append({cell.data(Qt::ToolTipRole).toString(), where});
                }
            }
        }
    }
    return texts;
}

// Closes the next modal dialog as a person would, after noting every text it shows: a message
// box through the given button, any other dialog by cancelling it.
class ModalWalk {
public:
    // The object must exist before the call that opens the dialog, because that call does not
    // return until the dialog is closed. The handler notes the texts first and closes the dialog
    // last. It keeps a pointer to this object, and if no dialog appears, seen stays false, which
    // is what the tests check.
    explicit ModalWalk(QMessageBox::StandardButton answer = QMessageBox::Ok)
        : m_modal([this, answer](QDialog *modal) {
              seen = true;
              title = modal->windowTitle();
              texts = shownTexts(modal);
              // button() returns null when the box has no button of that kind. Such a box falls
              // through to reject() below, so a wrong answer does not leave the test hanging in
              // the dialog.
              if (auto *box = qobject_cast<QMessageBox *>(modal); box && box->button(answer)) {
                  box->button(answer)->click();
                  return;
              }
              // The filters are a string list, which the property walk skips, and a test wants
              // them in the order the dialog holds them.
              if (auto *files = qobject_cast<QFileDialog *>(modal))
                  nameFilters = files->nameFilters();
              modal->reject();
          }) {}

    bool seen = false;
    QString title;
    QStringList nameFilters; // of a file dialog
    QList<QPair<QString, QString>> texts;

private:
    // Declared after the results its handler writes, so these are initialised before it is
    // constructed and still exist while it is destroyed.
    ModalAnswer<QDialog> m_modal;
};

// SORVANE_SOURCE_DIR must be defined by the build as a string literal: it is joined to the "/" at
// compile time.
QString sourcePath(const char *relative) {
    return QStringLiteral(SORVANE_SOURCE_DIR "/") + QLatin1String(relative);
}

} // namespace

// Each test gets a fresh configuration, folder and window, but the installed translation belongs
// to the whole process. Tests that switch to Japanese do not switch back; init() installs English
// again before the next one.
class TestTranslations : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void languageOfLocale_data();
    void languageOfLocale();
    void otherLocalesKeepTheWrittenTextsWithQtsJapanese();
    void withoutQtsTranslationsInQtsEnglish();
    void englishTexts();
    void englishCountsOneAndMany();
    void noJapaneseLeft();
    void englishFitsTheDesignedPlaces();
    void settingsDoNotDependOnTheLanguage();
    void everySourceTextHasItsEnglish();

private:
    void recreateWindow();

    // The order matters: members are destroyed in reverse, so the window goes before the folder
    // and the configuration it works with. cleanup() resets them in the same sequence.
    std::unique_ptr<TemporaryConfig> m_config;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TSorvaneMain> m_window;
};

void TestTranslations::initTestCase() {
    // The tests close and destroy windows time and again. Without this, closing the last one would
    // ask the application to quit.
    QApplication::setQuitOnLastWindowClosed(false);
    // A precondition of the tests below: installTranslations() without a locale is expected to
    // choose English. When this fails, Qt Test runs none of the test functions.
    QCOMPARE(QLocale::system().language(), QLocale::English);
}

void TestTranslations::init() {
    // As at a real start: the language of the system locale, then the window.
    QCOMPARE(installTranslations(), UiLanguage::English);
    // Made before the window, so that the window finds this test's own settings place and nothing
    // that an earlier test saved.
    m_config = std::make_unique<TemporaryConfig>();
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    recreateWindow();
}

void TestTranslations::cleanup() {
    // A test that failed half-way can leave a tool running. The batch is stopped and its end
    // awaited, as the button stays enabled until then, before the window is destroyed. The window
    // is null if init() gave up before making it.
    if (m_window && control<QPushButton>(*m_window, "BreakButton")->isEnabled()) {
        control<QPushButton>(*m_window, "BreakButton")->click();
        QVERIFY(waitUntil([this] { return !control(*m_window, "BreakButton")->isEnabled(); }));
    }
    m_window.reset();
    m_dir.reset();
    m_config.reset();
}

void TestTranslations::recreateWindow() {
    // Destroys the old window before the new one is constructed; the assignment alone would have
    // both alive for a moment. A test that changes the language calls this after
    // installTranslations(), so that the new window is built with the new texts.
    m_window.reset();
    m_window = std::make_unique<TSorvaneMain>();
}

void TestTranslations::languageOfLocale_data() {
    // Qt Test pairs this table with languageOfLocale() by name. The rows state the rule that the
    // language decides and not the territory: US, British and Indian English all give English,
    // while German gets the Japanese texts just as the C locale does.
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<UiLanguage>("language");
    QTest::newRow("C") << QLocale::c() << UiLanguage::Japanese;
    QTest::newRow("POSIX") << QLocale(QStringLiteral("POSIX")) << UiLanguage::Japanese;
    QTest::newRow("ja_JP") << QLocale(QStringLiteral("ja_JP")) << UiLanguage::Japanese;
    QTest::newRow("de_DE") << QLocale(QStringLiteral("de_DE")) << UiLanguage::Japanese;
    QTest::newRow("en_US") << QLocale(QStringLiteral("en_US")) << UiLanguage::English;
    QTest::newRow("en_GB") << QLocale(QStringLiteral("en_GB")) << UiLanguage::English;
    QTest::newRow("en_IN") << QLocale(QStringLiteral("en_IN")) << UiLanguage::English;
}

void TestTranslations::languageOfLocale() {
    QFETCH(QLocale, locale);
    QFETCH(UiLanguage, language);
    QCOMPARE(uiLanguageFor(locale), language);
}

void TestTranslations::otherLocalesKeepTheWrittenTextsWithQtsJapanese() {
    // The C locale stands for a desktop that is not English. The window that init() built is
    // English, hence the new one.
    QCOMPARE(installTranslations(QLocale::c()), UiLanguage::Japanese);
    recreateWindow();
    QCOMPARE(control<QPushButton>(*m_window, "AddButton")->text(),
             QStringLiteral("ファイルを追加"));
    QCOMPARE(control<QTabWidget>(*m_window, "PageControl1")->tabText(2),
             QStringLiteral("アンパック"));
    QCOMPARE(JobStatus(JobStatus::Interrupted).text(), QStringLiteral("中断"));
    // The patterns are the same in both languages, just the words before them are translated:
    // noJapaneseLeft() expects "WavPack files (*.wv *.WV)" from the open dialog.
    QCOMPARE(AddFilesDialog::filters().first(), QStringLiteral("WavPack ファイル (*.wv *.WV)"));

    // Qt's own buttons and dialogs speak Japanese with them.
    m_window->show();
    // Set up first, as question() blocks until the box is answered. The box has Qt's default Yes
    // and No buttons, whose captions come from Qt's own translation and not from this program's.
    ModalWalk walk(QMessageBox::No);
    QMessageBox::question(m_window.get(), QString(), QStringLiteral("?"));
    QVERIFY(walk.seen);
    QStringList texts;
    for (const auto &[text, where] : std::as_const(walk.texts))
        texts << text;
    QVERIFY2(texts.contains(QStringLiteral("はい(&Y)")), qPrintable(texts.join(u'|')));
    QVERIFY2(texts.contains(QStringLiteral("いいえ(&N)")), qPrintable(texts.join(u'|')));
}

void TestTranslations::withoutQtsTranslationsInQtsEnglish() {
    // The second argument below names an empty folder as the place of Qt's translations, so
    // loading them fails. The expected warning must really appear: Qt Test fails a test whose
    // ignored message never came.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("qtbase_ja")));
    QCOMPARE(installTranslations(QLocale::c(), m_dir->path()), UiLanguage::Japanese);
    recreateWindow();
    QCOMPARE(control<QPushButton>(*m_window, "ExecButton")->text(), QStringLiteral("実行"));
    // translate() hands back the source text when no installed translator knows it. The program's
    // own Japanese needs no such file, as it is what the sources contain.
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("&Yes"));
}

// A few controls, a tab, a column title, a status and a message, as an English desktop shows them.
void TestTranslations::englishTexts() {
    // The folder "missing" is not created, so the save at the end of the table fails and returns
    // its message. Had it succeeded, value_or() would give an empty text and the comparison would
    // fail.
    const QString unwritable = m_dir->filePath(QStringLiteral("missing/sorvane.ini"));
    IntakeReport unreadable;
    unreadable.unreadable = {QStringLiteral("/music/locked")};
    // Where an entry's outputs go, over its folder.
    m_window->jobList()->append(m_dir->filePath(QStringLiteral("a.wav")));
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QTableView *list = m_window->listView();
    // The cell has a place once the view is laid out, so the window is shown before this.
    const QPoint folder = list->visualRect(list->model()->index(0, JobList::FolderColumn)).center();
    // The hover is simulated: the event goes to the viewport, where an item view receives its tool
    // tip events, with the same point in local and in global coordinates. The tip is read right
    // away, before anything can hide it.
    QHelpEvent hover(QEvent::ToolTip, folder, list->viewport()->mapToGlobal(folder));
    QApplication::sendEvent(list->viewport(), &hover);
    const QString folderTip = QToolTip::text();
    // Each pair is the text as shown and as expected. In the summaries, 12345 ms become "12.3 s"
    // and 125000 ms, that is 125 s, become "2 min 5 s". A kind of status that does not occur is
    // left out: eight done, one failed and one skipped entry give no "stopped" part. The
    // percentage keeps its leading zero.
    const QList<QPair<QString, QString>> shownAndExpected = {
        {control<QPushButton>(*m_window, "AddButton")->text(), QStringLiteral("Add files")},
        {control<QPushButton>(*m_window, "AddFolderButton")->text(), QStringLiteral("Add folder")},
        {control<QCheckBox>(*m_window, "SubfoldersCheckBox")->text(),
         QStringLiteral("Include subfolders")},
        {control<QCheckBox>(*m_window, "KeepFoldersCheckBox")->text(),
         QStringLiteral("Keep folder structure")},
        {control<QCheckBox>(*m_window, "CompanionsCheckBox")->text(),
         QStringLiteral("Copy covers, booklets and logs")},
        {folderTip, QStringLiteral("Outputs go to: ") + m_dir->path() + QLatin1Char('/')},
        {intakeMessage(unreadable),
         QStringLiteral("These folders could not be read, and the files in them were not added:\n\n"
                        "“/music/locked”")},
        {control<QPushButton>(*m_window, "DeleteButton")->text(), QStringLiteral("Remove")},
        {control<QPushButton>(*m_window, "ClearButton")->text(), QStringLiteral("Clear")},
        {control<QCheckBox>(*m_window, "StayOnTopCheckBox")->text(), QStringLiteral("Stay on top")},
        {control<QPushButton>(*m_window, "AboutButton")->text(), QStringLiteral("About")},
        {control<QPushButton>(*m_window, "BreakButton")->text(), QStringLiteral("Stop")},
        {control<QPushButton>(*m_window, "ExecButton")->text(), QStringLiteral("Start")},
        {control<QCheckBox>(*m_window, "CheckBox3")->text(),
         QStringLiteral("Create self-extracting file")},
        {control<QGroupBox>(*m_window, "RadioGroup1")->title(), QStringLiteral("Mode")},
        {control<QRadioButton>(*m_window, "RadioButton3")->text(), QStringLiteral("Very high")},
        {control<QTabWidget>(*m_window, "PageControl1")->tabText(UnpackTab),
         QStringLiteral("Unpack")},
        {control<QTabWidget>(*m_window, "PageControl1")->tabText(ReplayGainTab),
         QStringLiteral("ReplayGain")},
        {control<QCheckBox>(*m_window, "AlbumGainCheckBox")->text(),
         QStringLiteral("Album gain too")},
        {control<QCheckBox>(*m_window, "NewFilesOnlyCheckBox")->text(),
         QStringLiteral("Skip files that have values")},
        {control<QCheckBox>(*m_window, "ReplayGainCheckBox")->text(),
         QStringLiteral("Write ReplayGain")},
        {control<QCheckBox>(*m_window, "UnpackSplitTracksCheckBox")->text(),
         QStringLiteral("Split into tracks by cue sheet")},
        {control<QCheckBox>(*m_window, "HybridSplitTracksCheckBox")->toolTip(),
         QStringLiteral("Splits an album file that has a cue sheet into one file per track, named "
                        "like “01 - Title”.")},
        {control<QLabel>(*m_window, "UnpackFormatLabel")->text(), QStringLiteral("Output format")},
        {control<QComboBox>(*m_window, "UnpackFormatComboBox")->itemText(0),
         QStringLiteral("Original format")},
        {m_window->listView()
             ->model()
             ->headerData(JobList::StatusColumn, Qt::Horizontal)
             .toString(),
         QStringLiteral("Status")},
        {JobStatus(JobStatus::Interrupted).text(), QStringLiteral("Stopped")},
        {JobStatus::percentage(u"07").text(), QStringLiteral("07%")},
        {summaryText(batchSummary(QList<JobStatus>(8, JobStatus::Done) +
                                      QList<JobStatus>{JobStatus::Error, JobStatus::Skipped},
                                  12345)),
         QStringLiteral("8 done · 1 failed · 1 skipped · 12.3 s")},
        {summaryText(batchSummary({JobStatus::Interrupted}, 125000)),
         QStringLiteral("1 stopped · 2 min 5 s")},
        {IniFile(unwritable).save().value_or(QString()),
         QStringLiteral("Cannot write to ") + unwritable},
    };
    for (const auto &[shown, expected] : shownAndExpected)
        QCOMPARE(shown, expected);
}

// The log's English counts one thing in the singular and more in the plural.
void TestTranslations::englishCountsOneAndMany() {
    // One of everything. The picture data "x" is 1 byte, and the cue sheet's closing newline does
    // not begin a second line, so it counts as 1 line. The encoding given here is what adds
    // "converted from Shift-JIS". The same field is reported as "Title" for WavPack and as "TITLE"
    // for FLAC.
    const CarriedTags one{
        .fields = {{QStringLiteral("TITLE"), {QStringLiteral("a")}}},
        .pictures = {{.type = 3, .mimeType = QStringLiteral("image/png"), .data = "x"}},
        .cueSheet = QStringLiteral("FILE \"a.wav\" WAVE\n"),
        .cueSheetEncoding = QStringLiteral("Shift-JIS"),
    };
    // ARTIST has two values but is one tag item, so the summary counts 2 items and the details
    // give the values of each. No pictures reads "0 pictures", in the plural. Without an encoding,
    // the cue sheet's line says nothing of a conversion.
    const CarriedTags many{
        .fields = {{QStringLiteral("TITLE"), {QStringLiteral("a")}},
                   {QStringLiteral("ARTIST"), {QStringLiteral("b"), QStringLiteral("c")}}},
        .cueSheet = QStringLiteral("FILE \"a.wav\" WAVE\n  TRACK 01 AUDIO\n"),
    };
    QCOMPARE(carriedSummary(one, TagTarget::WavPack),
             QStringLiteral("Carried 1 tag item, 1 picture and the cue sheet"));
    QCOMPARE(carriedDetails(one, TagTarget::WavPack),
             (QStringList{QStringLiteral("Tag Title: 1 value"),
                          QStringLiteral("Picture Cover Art (Front): image/png, 1 byte"),
                          QStringLiteral("Cue sheet: 1 line, converted from Shift-JIS")}));
    QCOMPARE(carriedSummary(many, TagTarget::Flac),
             QStringLiteral("Carried 2 tag items, 0 pictures and the cue sheet"));
    QCOMPARE(
        carriedDetails(many, TagTarget::Flac),
        (QStringList{QStringLiteral("Tag TITLE: 1 value"), QStringLiteral("Tag ARTIST: 2 values"),
                     QStringLiteral("Cue sheet: 2 lines")}));
    // Without a cue sheet the list ends at the pictures, so "and" has to move in front of them.
    QCOMPARE(carriedSummary({.fields = many.fields}, TagTarget::WavPack),
             QStringLiteral("Carried 2 tag items and 0 pictures"));
    IntakeReport subfolders;
    // The number is how many subfolders the folder has: 12 is written out, while 1 gives "Its
    // subfolder" without a number.
    subfolders.onlySubfolders = {{QStringLiteral("Music"), 12}, {QStringLiteral("CD"), 1}};
    QCOMPARE(intakeMessage(subfolders),
             QStringLiteral("“Music” holds no files. Its 12 subfolders can be added with “Include "
                            "subfolders”.\n“CD” holds no files. Its subfolder can be added with "
                            "“Include subfolders”."));
}

// Every text of the window, with entries of every status, and every message and dialog the
// window can raise here.
void TestTranslations::noJapaneseLeft() {
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QList<QPair<QString, QString>> texts;
    const auto note = [&texts](const QList<QPair<QString, QString>> &more) { texts << more; };

    const JobStatus::Kind kinds[] = {JobStatus::Done, JobStatus::Error, JobStatus::Skipped,
                                     JobStatus::Interrupted};
    // The same path is appended four times and the status set on the last row, so each append must
    // add a row of its own. Otherwise the kinds would overwrite each other and "Skipped", demanded
    // at the end, would be missing.
    for (JobStatus::Kind kind : kinds) {
        m_window->jobList()->append(m_dir->filePath(QStringLiteral("done.wav")));
        m_window->jobList()->setStatus(m_window->jobList()->count() - 1, kind);
    }
    for (int tab = 0; tab < 4; ++tab) {
        m_window->setActiveTab(tab);
        note(shownTexts(m_window.get()));
    }

    {
        // Each dialog has a walk and a block of its own, so that one walk has ended before the
        // next begins. The click returns after the dialog has been closed, which is why seen can
        // be checked at once.
        ModalWalk about;
        control<QPushButton>(*m_window, "AboutButton")->click();
        QVERIFY(about.seen);
        note(about.texts);
    }
    {
        ModalWalk open;
        control<QPushButton>(*m_window, "AddButton")->click();
        QVERIFY(open.seen);
        note(open.texts);
        for (const QString &filter : std::as_const(open.nameFilters))
            texts.append({filter, QStringLiteral("open dialog's filter")});
        QCOMPARE(open.nameFilters.first(), QStringLiteral("WavPack files (*.wv *.WV)"));
    }
    {
        ModalWalk folder;
        control<QPushButton>(*m_window, "AddFolderButton")->click();
        QVERIFY(folder.seen);
        QCOMPARE(folder.title, QStringLiteral("Choose a folder"));
        note(folder.texts);
    }
    {
        ModalWalk chooser;
        control<QPushButton>(*m_window, "BrawseButton1")->click();
        QVERIFY(chooser.seen);
        QCOMPARE(chooser.title, QStringLiteral("Choose a folder"));
        note(chooser.texts);
    }

    // A tool that cannot start, then a close while a tool runs.
    const QString missing = m_dir->filePath(QStringLiteral("missing/wavpack"));
    // All three tools get a path that does not exist, so the start fails whichever of them the tab
    // uses.
    m_window->setToolPaths({missing, missing, missing});
    m_window->setActiveTab(LosslessTab);
    // Clears the entries made for their statuses. From here on row 0 is a.wav, which the log and
    // the context menu below rely on.
    m_window->jobList()->clear();
    // The input file does exist, if empty, so that the missing tool is what fails and not the
    // input.
    TestSupport::writeFile(m_dir->filePath(QStringLiteral("a.wav")), {});
    m_window->jobList()->append(m_dir->filePath(QStringLiteral("a.wav")));
    {
        ModalWalk failed;
        control<QPushButton>(*m_window, "ExecButton")->click();
        QVERIFY(failed.seen);
        QCOMPARE(failed.title, QStringLiteral("Error"));
        note(failed.texts);
    }
    // Read now, as the next run works on the same row. The final check looks for "Cannot start: "
    // in it.
    texts.append({m_window->jobList()->logText(0), QStringLiteral("log of a failed start")});
    // click() does nothing on a disabled button, so this has no effect if the batch is already
    // over.
    control<QPushButton>(*m_window, "BreakButton")->click();
    m_window->setToolPaths(TestSupport::fakeTools());
    // The plan lies beside the input under its name plus ".plan" and tells the fake tool what to
    // do. The long sleep keeps it running through the dialogs that follow, until the Stop button
    // is clicked.
    TestSupport::writePlan(m_dir->filePath(QStringLiteral("a.wav.plan")),
                           {QStringLiteral("sleep 30000"), QStringLiteral("exit 0")});
    control<QPushButton>(*m_window, "ExecButton")->click();
    QVERIFY(control(*m_window, "BreakButton")->isEnabled());
    {
        // No keeps the window open and the tool running; both are needed by the steps below.
        ModalWalk question(QMessageBox::No);
        m_window->close();
        QVERIFY(question.seen);
        note(question.texts);
    }

    // The settings that cannot be saved: the report, then the question on the next close.
    const QString iniPath = m_config->path() + QStringLiteral("/sorvane/sorvane.ini");
    // A folder in the place of the settings file makes writing it fail whatever the user's rights
    // are. The result of remove() does not matter: if a file were still there, mkpath() would
    // fail.
    QFile::remove(iniPath);
    QVERIFY(QDir().mkpath(iniPath));
    {
        ModalWalk report;
        m_window->close();
        QVERIFY(report.seen);
        note(report.texts);
    }
    {
        // Answered with No again, since the test goes on using this window.
        ModalWalk question(QMessageBox::No);
        m_window->close();
        QVERIFY(question.seen);
        note(question.texts);
    }

    // What no handler of ours caught.
    {
        // Throws out of its event handler while the event loop delivers to it, so the exception
        // reaches the application object that main() creates. An int is no std::exception and
        // carries no message, hence the expected "An unknown error occurred."
        struct Throwing : QObject {
            bool event(QEvent *) override { throw 42; }
        } faulty;
        ModalWalk report;
        QCoreApplication::postEvent(&faulty, new QEvent(QEvent::User));
        QCoreApplication::processEvents();
        QVERIFY(report.seen);
        note(report.texts);
    }

    // The entry broken off, with its reason, its context menu and its log window.
    control<QPushButton>(*m_window, "BreakButton")->click();
    // The tool ends some time after the click. Its log must be complete before it is read, as the
    // line "Ended by signal 2 (SIGINT)" is demanded below.
    QVERIFY(waitUntil([this] { return !control(*m_window, "BreakButton")->isEnabled(); }));
    QWidget *viewport = m_window->listView()->viewport();
    const QPoint first =
        m_window->listView()->visualRect(m_window->jobList()->index(0, 0)).center();
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, first, viewport->mapToGlobal(first));
    QApplication::sendEvent(viewport, &menuEvent);
    // The menu does not block: sendEvent() has returned with the menu still open as the active
    // popup.
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    QVERIFY(menu);
    for (QAction *action : menu->actions())
        texts.append({action->text(), QStringLiteral("context menu")});
    menu->hide();
    // The first action opens the log window. It is triggered directly, without a mouse, and the
    // walk over the main window then has to find the title "Log - a.wav" among its children.
    menu->actions().constFirst()->trigger();
    note(shownTexts(m_window.get()));

    // Paths from the command line that do not exist, and a folder holding only a subfolder.
    QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("Music/Album")));
    {
        ModalWalk notFound;
        // One path does not exist and the other, Music, holds nothing but Album. Both are reported
        // in a single box, so one walk is enough.
        m_window->appendPaths({m_dir->filePath(QStringLiteral("gone.wav")),
                               m_dir->filePath(QStringLiteral("Music"))});
        QVERIFY(notFound.seen);
        note(notFound.texts);
    }

    // Gathers every finding with its place before failing, so one run names them all. Duplicates
    // are common, as the same window was walked once per tab and again later.
    QStringList japanese;
    for (const auto &[text, where] : std::as_const(texts))
        if (hasJapanese(text))
            japanese << where + QStringLiteral(": ") + text;
    japanese.removeDuplicates();
    QVERIFY2(japanese.isEmpty(), qPrintable(japanese.join(QLatin1Char('\n'))));
    // The walk reached the window and every box.
    QStringList all;
    for (const auto &[text, where] : std::as_const(texts))
        all << text;
    // Without these checks the test would pass on an empty list. Fixed texts are compared whole,
    // texts followed by a path or command by their beginning, and lines inside a log or a longer
    // message by a part.
    for (const char *expected :
         {"Skipped", "Extra options", "Verify only", "Sorvane v1.10", "All files (*)",
          "Files are still being processed. Stop and quit?", "An unknown error occurred.",
          "Show log", "Remove finished entries", "Log - a.wav"})
        QVERIFY2(all.contains(QLatin1String(expected)), expected);
    for (const char *start :
         {"Cannot write to ", "$ ", "These files or folders were not found", "Add folder"}) {
        QVERIFY2(std::any_of(all.begin(), all.end(),
                             [start](const QString &text) {
                                 return text.startsWith(QLatin1String(start));
                             }),
                 start);
    }
    // These are UTF-16 literals because the quotes “ ” do not exist in Latin-1.
    for (const char16_t *part : {u"\nCannot start: ", u"\nStopped\nEnded by signal 2 (SIGINT)\n",
                                 u"\n“Music” holds no files. Its subfolder can be added with"}) {
        QVERIFY2(std::any_of(all.begin(), all.end(),
                             [part](const QString &text) { return text.contains(part); }),
                 qPrintable(QString::fromUtf16(part)));
    }
}

// No caption that the English translation changed is cut off at the designed sizes. (The
// window's own English words, such as the quality names, are as designed in either language.)
void TestTranslations::englishFitsTheDesignedPlaces() {
    const auto captions = [](QWidget *window) {
        QHash<QWidget *, QString> shown;
        makeEveryPage(*window);
        for (QAbstractButton *button : window->findChildren<QAbstractButton *>())
            shown.insert(button, button->text());
        for (QLabel *label : window->findChildren<QLabel *>())
            shown.insert(label, label->text());
        for (QGroupBox *group : window->findChildren<QGroupBox *>())
            shown.insert(group, group->title());
        return shown;
    };
    // Keyed by object name, since the widgets of the Japanese and the English window are different
    // objects and their pointers never match.
    QHash<QString, QString> written;
    {
        installTranslations(QLocale::c());
        TSorvaneMain japanese;
        // Called on a temporary, asKeyValueRange() holds the hash itself, so it lasts as long as
        // the loop.
        for (const auto &[widget, text] : captions(&japanese).asKeyValueRange())
            written.insert(widget->objectName(), text);
    }
    installTranslations();
    recreateWindow();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));

    // A push button's size hint holds the style's least width; its caption needs its margins.
    const int buttonMargins = 2 * m_window->style()->pixelMetric(QStyle::PM_ButtonMargin);
    QStringList cut;
    int checked = 0;
    for (const auto &[widget, text] : captions(m_window.get()).asKeyValueRange()) {
        // Equal captions were not translated and are passed over. A name the Japanese window lacks
        // yields an empty text, so its caption is checked.
        if (text == written.value(widget->objectName()))
            continue;
        ++checked;
        // Three measures, as the hints differ by kind. For a push button with a caption 60 pixels
        // wide and a margin of 4, 60 + 2 * 4 = 68 are needed: a width of 75 passes, 65 is
        // reported. A group box has its title in the minimum size hint; labels, check boxes and
        // radio buttons use the plain size hint.
        const int needed =
            qobject_cast<QPushButton *>(widget)
                ? widget->fontMetrics().horizontalAdvance(text) + buttonMargins
                : (qobject_cast<QGroupBox *>(widget) ? widget->minimumSizeHint().width()
                                                     : widget->sizeHint().width());
        if (needed > widget->width())
            cut << QStringLiteral("%1 \"%2\": %3 > %4")
                       .arg(widget->objectName(), text)
                       .arg(needed)
                       .arg(widget->width());
    }
    // Fails when hardly any caption differs, for instance because both windows came up in the same
    // language and nothing was measured.
    QVERIFY(checked >= 20);
    // A combo box wants room for its longest choice.
    makeEveryPage(*m_window);
    for (QComboBox *combo : m_window->findChildren<QComboBox *>()) {
        if (combo->sizeHint().width() > combo->width())
            cut << QStringLiteral("%1: %2 > %3")
                       .arg(combo->objectName())
                       .arg(combo->sizeHint().width())
                       .arg(combo->width());
    }
    auto *tabs = control<QTabWidget>(*m_window, "PageControl1");
    // A tab bar that wants more than the tab widget's width cannot show its titles in full side by
    // side.
    if (tabs->tabBar()->sizeHint().width() > tabs->width())
        cut << QStringLiteral("tabs");
    QHeaderView *header = m_window->listView()->horizontalHeader();
    for (int column = 0; column < header->count(); ++column) {
        if (header->sectionSizeHint(column) > header->sectionSize(column))
            cut << QStringLiteral("column \"%1\": %2 > %3")
                       .arg(header->model()->headerData(column, Qt::Horizontal).toString())
                       .arg(header->sectionSizeHint(column))
                       .arg(header->sectionSize(column));
    }
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
}

// A settings file written in English loads the same under Japanese, and is written back the same.
void TestTranslations::settingsDoNotDependOnTheLanguage() {
    // Settings from several tabs, among them choices whose captions are translated. The spaces
    // around /out/ are deliberate data: they must come back unchanged for the options to compare
    // equal.
    BatchOptions options;
    options.activeTab = UnpackTab;
    options.lossless.mode = LosslessMode::VeryHigh;
    options.lossless.selfExtractor = true;
    options.lossless.outputFolder = QStringLiteral(" /out/ ");
    options.hybrid.quality = HybridQuality::Normal;
    options.hybrid.bitRate = QStringLiteral("320");
    options.unpack.verifyOnly = true;
    options.unpack.extraOptions = QStringLiteral("-m");
    m_window->setBatchOptions(options);
    m_window->setStayOnTop(true);
    m_window->show();
    // Closing is what writes the settings file, and close() returns false if the window refuses.
    QVERIFY(m_window->close());
    QFile file(m_config->path() + QStringLiteral("/sorvane/sorvane.ini"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray english = file.readAll();
    // Has to be closed here, as the same object is opened again below to read the new content from
    // its start.
    file.close();

    QCOMPARE(installTranslations(QLocale::c()), UiLanguage::Japanese);
    recreateWindow();
    // The Japanese window was constructed after the English one had saved, so these values come
    // from the file.
    QCOMPARE(m_window->batchOptions(), options);
    QCOMPARE(m_window->activeTab(), UnpackTab);
    QVERIFY(m_window->stayOnTop());
    m_window->show();
    QVERIFY(m_window->close());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Compared byte for byte, so a translated word, a changed order or a reformatted number would
    // show.
    QCOMPARE(file.readAll(), english);
}

// lupdate finds no text in the sources that the English translation lacks.
void TestTranslations::everySourceTextHasItsEnglish() {
    // lupdate writes its findings into the .ts file it is given, so it works on a copy and the
    // source tree stays as it is.
    const QString ts = m_dir->filePath(QStringLiteral("sorvane_en.ts"));
    QVERIFY(QFile::copy(sourcePath("translations/sorvane_en.ts"), ts));
    QProcess lupdate;
    // Texts the sources no longer contain are dropped from the copy. A text found in the sources
    // without a translation is added to it marked as unfinished, and that mark is what the loop
    // below looks for.
    lupdate.start(QStringLiteral(LUPDATE_EXECUTABLE),
                  {QStringLiteral("-no-obsolete"), QStringLiteral("-locations"),
                   QStringLiteral("none"), QStringLiteral("-source-language"),
                   QStringLiteral("ja_JP"), sourcePath("src/core"), sourcePath("src/settings"),
                   sourcePath("src/ui"), sourcePath("src/console"), QStringLiteral("-ts"), ts});
    // Also false when lupdate could not be started. The limit is one minute.
    QVERIFY(lupdate.waitForFinished(60000));
    QVERIFY2(lupdate.exitCode() == 0, lupdate.readAllStandardError().constData());

    QFile file(ts);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    // Hold the latest context name and source text. In a .ts file the name precedes its messages
    // and each source its translation, so both belong to the translation being read.
    QString context, source;
    QStringList missing;
    int messages = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"name") {
            context = xml.readElementText();
        } else if (xml.name() == u"source") {
            source = xml.readElementText();
            ++messages;
        } else if (xml.name() == u"translation") {
            // Any type attribute counts as not finished; a completed translation has none.
            const bool finished = !xml.attributes().hasAttribute(QLatin1String("type"));
            // A text that counts has a form for each English plural inside.
            const QString english =
                xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
            // The test for empty is needed on its own, since an empty text contains no Japanese.
            if (!finished || english.isEmpty() || hasJapanese(english))
                missing << context + QStringLiteral(": ") + source;
        }
    }
    // A parse error makes atEnd() true and ends the loop early, which would look like a file
    // without gaps.
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    // Guards against a pass over a file in which few or no messages were found.
    QVERIFY(messages >= 40);
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char('\n'))));
}

// Written out because QTEST_MAIN would create a plain application object. The tests need
// SorvaneApplication, whose handling of an uncaught exception noJapaneseLeft() checks. It must
// exist before the first widget and outlive the test object.
int main(int argc, char *argv[]) {
    SorvaneApplication app(argc, argv);
    TestTranslations test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_Translations.moc"
