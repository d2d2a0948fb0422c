#include "FileIntake.h"

#include "JobList.h"
#include "Platform.h"

#include <QFileDialog>

AddFilesDialog::AddFilesDialog(Show show) : m_show(std::move(show)) {}

QStringList AddFilesDialog::filters() {
    const auto filter = [](const QString &description, const QString &patterns) {
        return QStringLiteral("%1 (%2)").arg(description, patterns);
    };
    return {filter(tr("WavPack ファイル"), Platform::fileNamePatterns(QStringLiteral(".wv"))),
            filter(tr("Wave ファイル"), Platform::fileNamePatterns(QStringLiteral(".wav"))),
            filter(tr("すべてのファイル"), Platform::anyFileNamePattern())};
}

QStringList AddFilesDialog::showOpenDialog(QWidget *parent, const QStringList &filters,
                                           int &selected) {
    QFileDialog dialog(parent);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setNameFilters(filters);
    dialog.selectNameFilter(filters.value(selected));
    const bool confirmed = dialog.exec() == QDialog::Accepted;
    const int ended = int(filters.indexOf(dialog.selectedNameFilter()));
    if (ended >= 0)
        selected = ended;
    return confirmed ? dialog.selectedFiles() : QStringList();
}

void AddFilesDialog::addFiles(QWidget *parent, ModeTab activeTab, JobList &jobs) {
    // No tab active: the previous choice.
    if (const Mode *mode = modeOfTab(activeTab))
        m_selected = Filter(mode->openFilter);
    int selected = m_selected;
    const QStringList chosen = m_show(parent, filters(), selected);
    if (selected >= WavPackFiles && selected <= AllFiles)
        m_selected = Filter(selected);
    jobs.append(chosen);
}
