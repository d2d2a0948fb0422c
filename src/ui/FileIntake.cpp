#include "FileIntake.h"

#include "JobList.h"

#include <QFileDialog>

AddFilesDialog::AddFilesDialog(Show show) : m_show(std::move(show)) {}

QStringList AddFilesDialog::filters() {
#ifdef Q_OS_WIN
    return {QStringLiteral("WavPack ファイル (*.wv)"), QStringLiteral("Wave ファイル (*.wav)"),
            QStringLiteral("すべてのファイル (*.*)")};
#else
    // Names are case-sensitive here while the extension test is not, so A.WAV must show too;
    // and "*.*" would hide names without a dot.
    return {QStringLiteral("WavPack ファイル (*.wv *.WV)"),
            QStringLiteral("Wave ファイル (*.wav *.WAV)"), QStringLiteral("すべてのファイル (*)")};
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
