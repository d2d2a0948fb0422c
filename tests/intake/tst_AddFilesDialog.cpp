#include "FileIntake.h"
#include "JobList.h"
#include "ModalAnswer.h"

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

class TestAddFilesDialog : public QObject {
    Q_OBJECT

private slots:
    void filterFollowsTab_data();
    void filterFollowsTab();
    void chosenFilesAppendedInDialogOrder_data();
    void chosenFilesAppendedInDialogOrder();
    void filtersShowUpperCaseNames();
    void realDialogPreselectsAndReturnsFiles_data();
    void realDialogPreselectsAndReturnsFiles();
    void realDialogCancelKeepsUsersFilter();
};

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
    AddFilesDialog dialog([&](QWidget *, const QStringList &, int &selected) {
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
    QSignalSpy inserted(&jobs, &QAbstractItemModel::rowsInserted);
    AddFilesDialog dialog([&](QWidget *, const QStringList &, int &) { return chosen; });
    dialog.addFiles(nullptr, LosslessTab, jobs);

    QCOMPARE(inserted.size(), chosen.isEmpty() ? 0 : 1);
    QStringList paths;
    for (int row = 1; row < jobs.count(); ++row)
        paths.append(jobs.entry(row).path());
    QCOMPARE(paths, chosen);
}

void TestAddFilesDialog::filtersShowUpperCaseNames() {
    QStringList shown;
    AddFilesDialog dialog([&](QWidget *, const QStringList &filters, int &) {
        shown = filters;
        return QStringList();
    });
    JobList jobs;
    dialog.addFiles(nullptr, LosslessTab, jobs);
    QCOMPARE(shown, (QStringList{"WavPack ファイル (*.wv *.WV)", "Wave ファイル (*.wav *.WAV)",
                                 "すべてのファイル (*)",
                                 "音声ファイル (*.wav *.WAV *.aif *.AIF *.aiff *.AIFF *.caf *.CAF "
                                 "*.w64 *.W64 *.dff *.DFF *.dsf *.DSF)"}));
}

void TestAddFilesDialog::realDialogPreselectsAndReturnsFiles_data() {
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("filter");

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
    QVERIFY(f.open(QIODevice::WriteOnly));

    QFileDialog::FileMode mode = QFileDialog::AnyFile;
    QString preselected;
    const ModalAnswer<QFileDialog> answer([&](QFileDialog *dialog) {
        mode = dialog->fileMode();
        preselected = dialog->selectedNameFilter();
        dialog->setDirectory(folder.path());
        typeFileName(dialog, file);
        static_cast<QDialog *>(dialog)->accept();
    });
    JobList jobs;
    AddFilesDialog dialog;
    dialog.addFiles(nullptr, ModeTab(tab), jobs);

    QCOMPARE(mode, QFileDialog::ExistingFiles);
    QCOMPARE(preselected, AddFilesDialog::filters()[filter]);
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
    QCOMPARE(dialog.selectedFilter(), AddFilesDialog::AllFiles);
}

QTEST_MAIN(TestAddFilesDialog)
#include "tst_AddFilesDialog.moc"
