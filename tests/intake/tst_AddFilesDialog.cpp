/*
 * Checks that the add-files dialog offers the right filter and folder and puts the chosen files
 * into the job list. Most tests build AddFilesDialog around a lambda that plays the user: it
 * receives the filters, the selected index by reference and the start folder, and returns the
 * chosen paths, where an empty list means cancelled. One dialog object is used for several calls
 * in a row, because the filter and folder carried from one call to the next are what is being
 * tested. The last two tests drive a real QFileDialog through ModalAnswer instead.
 */
#include "FileIntake.h"
#include "JobList.h"
#include "ModalAnswer.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// One use of the dialog as the test plays it: the tab active at AddButton, the filter the user
// switches to (-1: none), the files confirmed (none: cancelled).
struct Use {
    int tab;
    int userFilter;
    QStringList chosen;
};

} // namespace

// Qt Test runs the private slots in order and pairs each test with the slot of the same name
// ending in _data, calling the test once per row with fresh local objects.
class TestAddFilesDialog : public QObject {
    Q_OBJECT

private slots:
    void filterFollowsTab_data();
    void filterFollowsTab();
    void chosenFilesAppendedInDialogOrder_data();
    void chosenFilesAppendedInDialogOrder();
    void filtersShowUpperCaseNames();
    void opensWhereFilesWereLastChosen_data();
    void opensWhereFilesWereLastChosen();
    void realDialogPreselectsAndReturnsFiles_data();
    void realDialogPreselectsAndReturnsFiles();
    void realDialogCancelKeepsUsersFilter();
};

// The three lists run in parallel, one entry per use of the same dialog, so they must have equal
// lengths within a row.
void TestAddFilesDialog::filterFollowsTab_data() {
    QTest::addColumn<QList<int>>("tabs");
    QTest::addColumn<QList<int>>("userFilters");
    QTest::addColumn<QList<int>>("preselected");

    using F = AddFilesDialog;
    QTest::newRow("lossless tab: audio files")
        << QList<int>{0} << QList<int>{-1} << QList<int>{F::AudioFiles};
    QTest::newRow("hybrid tab: audio files")
        << QList<int>{1} << QList<int>{-1} << QList<int>{F::AudioFiles};
    QTest::newRow("unpack tab: WavPack files")
        << QList<int>{2} << QList<int>{-1} << QList<int>{F::WavPackFiles};
    // With no earlier use there is no choice to keep, so this row pins the initial filter.
    QTest::newRow("other tab first: the designed first filter")
        << QList<int>{3} << QList<int>{-1} << QList<int>{F::WavPackFiles};
    QTest::newRow("other tab keeps the tab's last choice")
        << QList<int>{0, -1} << QList<int>{-1, -1} << QList<int>{F::AudioFiles, F::AudioFiles};
    QTest::newRow("other tab keeps the wave files the user chose")
        << QList<int>{1, 5} << QList<int>{F::WaveFiles, -1}
        << QList<int>{F::AudioFiles, F::WaveFiles};
    QTest::newRow("other tab keeps the user's last choice")
        << QList<int>{2, 7} << QList<int>{F::AllFiles, -1}
        << QList<int>{F::WavPackFiles, F::AllFiles};
    // Traced: tab 0 preselects audio and the user switches to all files; tab 2 still preselects
    // WavPack and the user switches to wave; tab 1 still preselects audio.
    QTest::newRow("a mode tab overrides the user's choice")
        << QList<int>{0, 2, 1} << QList<int>{F::AllFiles, F::WaveFiles, -1}
        << QList<int>{F::AudioFiles, F::WavPackFiles, F::AudioFiles};
}

void TestAddFilesDialog::filterFollowsTab() {
    QFETCH(QList<int>, tabs);
    QFETCH(QList<int>, userFilters);
    QFETCH(QList<int>, preselected);

    QList<int> seen;
    int use = 0;
    // The index is recorded before it is overwritten, so seen holds what the dialog preselected
    // and not what the user switched to. Returning no files also shows that a filter change
    // outlives a cancelled dialog.
    AddFilesDialog dialog([&](QWidget *, const QStringList &, int &selected, const QString &) {
        seen.append(selected);
        if (userFilters[use] >= 0)
            selected = userFilters[use];
        ++use;
        return QStringList();
    });
    JobList jobs;
    for (int tab : tabs)
        dialog.addFiles(nullptr, ModeTab(tab), jobs);
    QCOMPARE(seen, preselected);
    QCOMPARE(jobs.count(), 0);
}

void TestAddFilesDialog::chosenFilesAppendedInDialogOrder_data() {
    QTest::addColumn<QStringList>("chosen");

    QTest::newRow("cancelled") << QStringList{};
    QTest::newRow("one file") << QStringList{"/music/a.wav"};
    QTest::newRow("several, unsorted") << QStringList{"/music/z.wav", "/a/b.WAV", "/music/m"};
}

void TestAddFilesDialog::chosenFilesAppendedInDialogOrder() {
    QFETCH(QStringList, chosen);

    JobList jobs;
    jobs.append(QStringLiteral("/already/there.wav"));
    // Created after the first append, so the spy counts only insertions made by addFiles.
    QSignalSpy inserted(&jobs, &QAbstractItemModel::rowsInserted);
    AddFilesDialog dialog(
        [&](QWidget *, const QStringList &, int &, const QString &) { return chosen; });
    dialog.addFiles(nullptr, LosslessTab, jobs);

    // Several files must arrive as one insertion: three chosen files give one rowsInserted signal,
    // not three, and cancelling gives none.
    QCOMPARE(inserted.size(), chosen.isEmpty() ? 0 : 1);
    QStringList paths;
    // Row 0 is the entry that was there before; new files must follow it in the order chosen,
    // neither sorted nor filtered by extension.
    for (int row = 1; row < jobs.count(); ++row)
        paths.append(jobs.entry(row).path());
    QCOMPARE(paths, chosen);
}

void TestAddFilesDialog::filtersShowUpperCaseNames() {
    QStringList shown;
    AddFilesDialog dialog([&](QWidget *, const QStringList &filters, int &, const QString &) {
        shown = filters;
        return QStringList();
    });
    JobList jobs;
    dialog.addFiles(nullptr, LosslessTab, jobs);
    // The extra parentheses keep the commas of the braced list from being read as separate macro
    // arguments.
    QCOMPARE(shown, (QStringList{"WavPack ファイル (*.wv *.WV)", "Wave ファイル (*.wav *.WAV)",
                                 "すべてのファイル (*)",
                                 "音声ファイル (*.wav *.WAV *.aif *.AIF *.aiff *.AIFF *.caf *.CAF "
                                 "*.w64 *.W64 *.dff *.DFF *.dsf *.DSF *.flac *.FLAC)"}));
}

// Folders are named relative to a fixture holding "a" and "b"; "~" is the home folder.
void TestAddFilesDialog::opensWhereFilesWereLastChosen_data() {
    QTest::addColumn<QString>("remembered");      // as the settings hand it over; empty: none
    QTest::addColumn<QList<QStringList>>("uses"); // the files chosen each time; none: cancelled
    QTest::addColumn<QStringList>("starts");      // where the dialog opened each time
    QTest::addColumn<QString>("kept");            // what the settings keep afterwards

    // The outer braces hold one use and the empty inner list is its cancelled choice, so one start
    // folder is expected.
    QTest::newRow("first use: home") << "" << QList<QStringList>{{}} << QStringList{"~"} << "";
    QTest::newRow("remembered folder") << "a" << QList<QStringList>{{}} << QStringList{"a"} << "a";
    // A missing folder only changes where the dialog opens; the remembered value itself is kept.
    QTest::newRow("remembered folder gone: home")
        << "gone" << QList<QStringList>{{}} << QStringList{"~"} << "gone";
    QTest::newRow("the chosen files' folder next time")
        << "" << QList<QStringList>{{"b/x.wav", "b/y.wav"}, {}} << QStringList{"~", "b"} << "b";
    QTest::newRow("a new choice replaces the remembered folder")
        << "a" << QList<QStringList>{{"b/x.wav"}, {}} << QStringList{"a", "b"} << "b";
    QTest::newRow("cancelling keeps it")
        << "a" << QList<QStringList>{{}, {}} << QStringList{"a", "a"} << "a";
}

void TestAddFilesDialog::opensWhereFilesWereLastChosen() {
    QFETCH(QString, remembered);
    QFETCH(QList<QStringList>, uses);
    QFETCH(QStringList, starts);
    QFETCH(QString, kept);

    QTemporaryDir root;
    QVERIFY(root.isValid());
    QVERIFY(QDir(root.path()).mkpath(QStringLiteral("a")));
    QVERIFY(QDir(root.path()).mkpath(QStringLiteral("b")));
    // Only builds a path without needing it to exist, which lets "gone" stand for a missing folder
    // and the chosen files go uncreated.
    const auto absolute = [&](const QString &relative) {
        return relative == QLatin1String("~") ? QDir::homePath() : root.filePath(relative);
    };

    QStringList opened;
    int use = 0;
    AddFilesDialog dialog([&](QWidget *, const QStringList &, int &, const QString &folder) {
        opened.append(folder);
        QStringList chosen;
        for (const QString &file : uses[use])
            chosen.append(absolute(file));
        ++use;
        return chosen;
    });
    if (!remembered.isEmpty())
        dialog.setFolder(absolute(remembered));
    JobList jobs;
    for (qsizetype i = 0; i < uses.size(); ++i)
        dialog.addFiles(nullptr, LosslessTab, jobs);

    QStringList expected;
    for (const QString &start : std::as_const(starts))
        expected.append(absolute(start));
    QCOMPARE(opened, expected);
    // An empty name is handled apart because absolute() would turn it into a non-empty path under
    // the fixture.
    QCOMPARE(dialog.folder(), kept.isEmpty() ? QString() : absolute(kept));
}

void TestAddFilesDialog::realDialogPreselectsAndReturnsFiles_data() {
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("filter");

    // The names mix upper and lower case, so the patterns for both are exercised in the real
    // dialog.
    QTest::newRow("unpack") << int(UnpackTab) << "B.WV" << int(AddFilesDialog::WavPackFiles);
    QTest::newRow("lossless") << int(LosslessTab) << "B.AIFF" << int(AddFilesDialog::AudioFiles);
    QTest::newRow("hybrid") << int(HybridTab) << "b.dsf" << int(AddFilesDialog::AudioFiles);
}

void TestAddFilesDialog::realDialogPreselectsAndReturnsFiles() {
    QFETCH(int, tab);
    QFETCH(QString, name);
    QFETCH(int, filter);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString file = folder.filePath(name);
    QFile f(file);
    // The file has to exist, since a dialog in ExistingFiles mode does not accept names of missing
    // files.
    QVERIFY(f.open(QIODevice::WriteOnly));

    // Starts at a value other than the expected one, so the comparison fails if the callback never
    // runs.
    QFileDialog::FileMode mode = QFileDialog::AnyFile;
    QString preselected;
    QString openedIn;
    // Set up before addFiles, which does not return until the dialog is closed. The start folder
    // is read before setDirectory replaces it.
    const ModalAnswer<QFileDialog> answer([&](QFileDialog *dialog) {
        mode = dialog->fileMode();
        preselected = dialog->selectedNameFilter();
        openedIn = dialog->directory().absolutePath();
        dialog->setDirectory(folder.path());
        typeFileName(dialog, file);
        // QFileDialog declares accept() protected while QDialog has it public; the call is
        // virtual, so the file dialog's own version still runs.
        static_cast<QDialog *>(dialog)->accept();
    });
    JobList jobs;
    AddFilesDialog dialog;
    dialog.addFiles(nullptr, ModeTab(tab), jobs);

    QCOMPARE(mode, QFileDialog::ExistingFiles);
    // The filter constants double as indexes into filters().
    QCOMPARE(preselected, AddFilesDialog::filters()[filter]);
    QCOMPARE(openedIn, QDir::homePath());
    QCOMPARE(jobs.count(), 1);
    QCOMPARE(jobs.entry(0).path(), file);
}

void TestAddFilesDialog::realDialogCancelKeepsUsersFilter() {
    const ModalAnswer<QFileDialog> answer([](QFileDialog *dialog) {
        dialog->selectNameFilter(AddFilesDialog::filters()[AddFilesDialog::AllFiles]);
        dialog->reject();
    });
    JobList jobs;
    AddFilesDialog dialog;
    dialog.addFiles(nullptr, LosslessTab, jobs);
    QCOMPARE(jobs.count(), 0);
    // The lossless tab preselects audio files, so this value can only come from the switch made
    // before cancelling.
    QCOMPARE(dialog.selectedFilter(), AddFilesDialog::AllFiles);
}

// The moc output is included below because the Q_OBJECT class is defined in a source file, not a
// header.
QTEST_MAIN(TestAddFilesDialog)
#include "tst_AddFilesDialog.moc"
