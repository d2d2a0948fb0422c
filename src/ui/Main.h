#pragma once

#include "BatchOptions.h"
#include "CodecTools.h"
#include "FileIntake.h"
#include "FolderChooser.h"

#include <QTimer>
#include <QWidget>

#include <memory>

class BatchRunner;
class JobList;
class OptionControls;
class QTableView;
class WindowClosing;
class WindowPlacement;
struct WindowSettings;

namespace Ui {
class TSorvaneMain;
}

// The one window of Sorvane: the job list with its command buttons above, the mode tabs
// with their options below. It owns the list and the batch runner.
class TSorvaneMain : public QWidget {
    Q_OBJECT
public:
    explicit TSorvaneMain(QWidget *parent = nullptr);
    ~TSorvaneMain() override;

    // The entries shown in ListView1.
    JobList *jobList() const { return m_jobs; }
    QTableView *listView() const;

    // The active tab of PageControl1.
    ModeTab activeTab() const;
    // Indices outside the tabs leave the active tab unchanged.
    void setActiveTab(int index);

    // The batch's options as their controls hold them now, and back. A choice of none leaves
    // every button of its group unchecked; a page that is no tab leaves the active tab as it is.
    // The runner reads them when an entry starts.
    BatchOptions batchOptions() const;
    void setBatchOptions(const BatchOptions &options);

    // Checks StayOnTopCheckBox, which makes the window stay above others or normal again.
    bool stayOnTop() const;
    void setStayOnTop(bool onTop);

    // The tools are found beside the program or on PATH unless set here.
    void setToolPaths(const ToolPaths &tools);

    // Re-evaluates which buttons are usable; never touches BreakButton.
    void EnableButtons();

    // Appends the paths given on the command line as a drop of them would; the paths that do
    // not exist are left out and named together in one message box.
    void appendPaths(const QStringList &paths);

    // A close request that asks nothing, for when the system ends the program: open dialogs are
    // dismissed, a running child is broken off and waited for (a few seconds at most), the
    // settings are saved, and the window closes whatever Shift or a failed save would say.
    void closeWithoutAsking();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void makePagesWhenShown();
    void loadSettings();
    WindowSettings currentSettings() const;
    QList<QWidget *> rightHandControls() const;
    void fitPanelsToWindow();
    void Panel1Resize();
    void AddButtonClick();
    void AddFolderButtonClick();
    // How a dropped, chosen or given folder is added, by SubfoldersCheckBox.
    FolderDepth folderDepth() const;
    void showIntake(const IntakeReport &report);
    // The tooltip of the entry's folder: where its outputs go in the active tab's mode, with the
    // options as they are now.
    QString outputFolderTip(int row) const;
    void DeleteButtonClick();
    void ClearButtonClick();
    void StayOnTopCheckBoxClick(bool checked);
    void AboutButtonClick();
    void ExecButtonClick();
    void BreakButtonClick();
    void ListView1DblClick(const QModelIndex &index);
    void ListView1ContextPopup(const QPoint &pos);
    // The rows that read "完了", and their removal, which the menu offers only between batches.
    QList<int> finishedRows() const;
    void removeFinishedEntries();
    // Opens the log window of the entry at row, or brings its open one to the front.
    void showLog(int row);
    void openFolder(int row);

    void onBatchStarted();
    void onBatchEnded();
    void onBreakReleased();
    void onStartFailed(const QString &message);
    void onErrorOccurred(const QString &message);
    // The share of the batch done, in TotalProgressBar and, while the batch runs, the title.
    void showProgress();
    // Shows the progress with the next frame, once for all changes until then.
    void showProgressSoon();

    std::unique_ptr<Ui::TSorvaneMain> ui;
    std::unique_ptr<OptionControls> m_optionControls;
    JobList *m_jobs;
    BatchRunner *m_runner; // owns the child processes, JvCreateProcess1 and 2 among them
    QString m_title;       // as designed: the title of its message boxes, and its own when idle
    AddFilesDialog OpenDialog1;        // keeps its filter choice and folder between uses
    AddFolderDialog m_addFolderDialog; // AddFolderButton's chooser, where it chose last
    FolderChooser m_folderChooser;     // the browse buttons' dialog, where they chose last
    WindowPlacement *m_placement;
    WindowClosing *m_closing;
    QTimer m_progressFrame; // runs while a change of the progress waits for its frame
    // The icon's larger sizes come once the first frame is painted (see sorvaneFirstIcon).
    bool m_iconComplete = false;
};
