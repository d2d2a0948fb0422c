#pragma once

#include <QString>

#include <functional>

class QAbstractButton;
class QLineEdit;
class QWidget;

// Shows a folder dialog starting at startFolder; answers the chosen folder, empty when cancelled.
using ChooseFolder = std::function<QString(QWidget *parent, const QString &startFolder)>;

QString showFolderDialog(QWidget *parent, const QString &startFolder);

// Lets the user pick a folder, starting at folder, or when folder is empty at lastChosen (the
// home folder when nothing was chosen yet or that folder is gone). On confirmation folder
// becomes the chosen one ending with the delimiter and the answer is true; on cancel folder
// stays as it was and the answer is false.
bool GimmeDir(QWidget *parent, QString &folder, const QString &lastChosen,
              const ChooseFolder &choose = showFolderDialog);

// The browse buttons and the folder last chosen with any of them, where a button whose edit is
// empty starts the next time.
class FolderChooser {
public:
    explicit FolderChooser(ChooseFolder choose = showFolderDialog);

    // Makes button pick the folder held by edit (BrawseButton1 with Edit2, and so on). The
    // chooser must outlive the button.
    void connectBrowseButton(QAbstractButton *button, QLineEdit *edit);

    // The folder last chosen, as the settings keep it; empty before the first choice.
    QString lastFolder() const { return m_lastFolder; }
    void setLastFolder(const QString &folder) { m_lastFolder = folder; }

private:
    ChooseFolder m_choose;
    QString m_lastFolder;
};
