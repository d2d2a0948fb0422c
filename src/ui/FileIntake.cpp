/*
 * Lets the user pick files or a folder and appends the choice to a job list. Both dialogs are
 * functions handed in at construction, so the logic around them runs with any replacement. Each
 * class keeps its last folder as the next starting point, and a cancelled dialog leaves that
 * folder as it was. Chosen files go straight to the list, while a folder takes the same path as a
 * drop and can yield a report.
 */
#include "FileIntake.h"

#include "PathIntake.h"
#include "JobList.h"
#include "Platform.h"
#include "RememberedFolder.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace {

AddFilesDialog::Filter filterOf(OpenFilter filter) {
    return filter == OpenFilter::AudioFiles ? AddFilesDialog::AudioFiles
                                            : AddFilesDialog::WavPackFiles;
}

// Every extension taken by the modes that preselect the audio files, each once, in table order.
QString audioFilePatterns() {
    // Modes may share extensions: two that both take .wav add its pattern once.
    QStringList patterns;
    for (const Mode &mode : modes())
        if (mode.openFilter == OpenFilter::AudioFiles)
            for (const QString &extension : mode.extensions)
                if (const QString pattern = Platform::fileNamePatterns(extension);
                    !patterns.contains(pattern))
                    patterns.append(pattern);
    return patterns.join(QLatin1Char(' '));
}

} // namespace

AddFilesDialog::AddFilesDialog(Show show) : m_show(std::move(show)) {}

QStringList AddFilesDialog::filters() {
    const auto filter = [](const QString &description, const QString &patterns) {
        return QStringLiteral("%1 (%2)").arg(description, patterns);
    };
    // The order must match the Filter enum, whose values addFiles uses as indexes into this list.
    return {filter(tr("WavPack ファイル"), Platform::fileNamePatterns(QStringLiteral(".wv"))),
            filter(tr("Wave ファイル"), Platform::fileNamePatterns(QStringLiteral(".wav"))),
            filter(tr("すべてのファイル"), Platform::anyFileNamePattern()),
            filter(tr("音声ファイル"), audioFilePatterns())};
}

QStringList AddFilesDialog::showOpenDialog(QWidget *parent, const QStringList &filters,
                                           int &selected, const QString &folder) {
    QFileDialog dialog(parent, QString(), folder);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setNameFilters(filters);
    dialog.selectNameFilter(filters.value(selected));
    const bool confirmed = dialog.exec() == QDialog::Accepted;
    // Read after a cancel too, so a changed filter is still reported. The lookup is by text;
    // without a match it gives -1 and selected keeps its value.
    const int ended = int(filters.indexOf(dialog.selectedNameFilter()));
    if (ended >= 0)
        selected = ended;
    return confirmed ? dialog.selectedFiles() : QStringList();
}

void AddFilesDialog::addFiles(QWidget *parent, ModeTab activeTab, JobList &jobs) {
    // No tab active: the previous choice.
    if (const Mode *mode = modeOfTab(activeTab))
        m_selected = filterOf(mode->openFilter);
    int selected = m_selected;
    const QStringList chosen = m_show(parent, filters(), selected, dialogStartFolder(m_folder));
    // The dialog function may write any int, so only 0 to 3 is cast back to Filter; anything else
    // keeps the previous choice.
    if (selected >= WavPackFiles && selected <= AudioFiles)
        m_selected = Filter(selected);
    // The first file stands for all: /music/a/x.wv makes /music/a the next start.
    if (!chosen.isEmpty())
        m_folder = QDir::toNativeSeparators(QFileInfo(chosen.first()).absolutePath());
    jobs.append(chosen);
}

AddFolderDialog::AddFolderDialog(ChooseFolder choose) : m_choose(std::move(choose)) {}

IntakeReport AddFolderDialog::addFolder(QWidget *parent, FolderDepth depth, JobList &jobs) {
    // Left empty so that GimmeDir starts at m_folder instead.
    QString chosen;
    if (!GimmeDir(parent, chosen, m_folder, m_choose))
        return {};
    m_folder = chosen;
    return appendDroppedNames({chosen}, jobs, depth);
}
