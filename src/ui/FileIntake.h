#pragma once

#include "FolderChooser.h"
#include "FolderFiles.h"
#include "IntakeReport.h"
#include "Modes.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <functional>

class JobList;
class QWidget;

// OpenDialog1 behind AddButton: its filters and the filter choice it keeps between uses.
class AddFilesDialog {
    Q_DECLARE_TR_FUNCTIONS(AddFilesDialog)

public:
    // The filters in the dialog's order: the designed three, then every audio format.
    enum Filter { WavPackFiles, WaveFiles, AllFiles, AudioFiles };

    // Shows an open dialog for several existing files with the given filters, in folder and
    // starting on filters[selected]; answers the chosen files in the dialog's order (empty when
    // cancelled) and leaves in selected the filter the user ended on.
    using Show = std::function<QStringList(QWidget *parent, const QStringList &filters,
                                           int &selected, const QString &folder)>;

    explicit AddFilesDialog(Show show = showOpenDialog);

    // AddButtonClick without its EnableButtons: preselects the filter of the active tab's mode
    // (the previous choice when no tab is active), shows the dialog in the folder of the files
    // last chosen (the home folder when there are none or it is gone) and appends the chosen
    // files to jobs.
    void addFiles(QWidget *parent, ModeTab activeTab, JobList &jobs);

    Filter selectedFilter() const { return m_selected; }

    // The folder of the files last chosen, as the settings keep it; empty before the first.
    QString folder() const { return m_folder; }
    void setFolder(const QString &folder) { m_folder = folder; }

    static QStringList filters();
    static QStringList showOpenDialog(QWidget *parent, const QStringList &filters, int &selected,
                                      const QString &folder);

private:
    Show m_show;
    Filter m_selected = WavPackFiles;
    QString m_folder;
};

// AddFolderButton: the folder chooser, and the folder it chose last, where it starts the next
// time.
class AddFolderDialog {
public:
    explicit AddFolderDialog(ChooseFolder choose = showFolderDialog);

    // Lets the user choose a folder, starting at the one chosen last (the home folder when there
    // is none or it is gone), and appends it as a drop of it would at depth; answers what the drop
    // answers, nothing when cancelled.
    IntakeReport addFolder(QWidget *parent, FolderDepth depth, JobList &jobs);

    // The folder chosen last, as the settings keep it; empty before the first.
    QString folder() const { return m_folder; }
    void setFolder(const QString &folder) { m_folder = folder; }

private:
    ChooseFolder m_choose;
    QString m_folder;
};
