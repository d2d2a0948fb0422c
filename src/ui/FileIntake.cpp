#include "FileIntake.h"

#include "JobList.h"

#include <QFileDialog>

AddFilesDialog::AddFilesDialog(Show show) : m_show(std::move(show)) {}

QStringList AddFilesDialog::filters() {
    const auto filter = [](const QString &description, const char *patterns) {
        return QStringLiteral("%1 (%2)").arg(description, QLatin1String(patterns));
    };
#ifdef Q_OS_WIN
    return {filter(tr("WavPack ファイル"), "*.wv"), filter(tr("Wave ファイル"), "*.wav"),
            filter(tr("すべてのファイル"), "*.*")};
#else
    // Names are case-sensitive here while the extension test is not, so A.WAV must show too;
    // and "*.*" would hide names without a dot.
    return {filter(tr("WavPack ファイル"), "*.wv *.WV"), filter(tr("Wave ファイル"), "*.wav *.WAV"),
            filter(tr("すべてのファイル"), "*")};
#endif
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
    switch (activeTab) {
    case LosslessTab:
    case HybridTab:
        m_selected = WaveFiles;
        break;
    case UnpackTab:
        m_selected = WavPackFiles;
        break;
    default: // no tab active: the previous choice
        break;
    }
    int selected = m_selected;
    const QStringList chosen = m_show(parent, filters(), selected);
    if (selected >= WavPackFiles && selected <= AllFiles)
        m_selected = Filter(selected);
    jobs.append(chosen);
}
