/*
 * Lets browse buttons fill their edits: a click passes the edit's text to GimmeDir, which shows
 * the dialog and brings the answer into native form. Only a confirmed choice is written to the
 * edit and remembered for the chooser's other buttons.
 */
#include "FolderChooser.h"

#include "Platform.h"
#include "RememberedFolder.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>

QString showFolderDialog(QWidget *parent, const QString &startFolder) {
    return QFileDialog::getExistingDirectory(
        parent, QCoreApplication::translate("FolderChooser", "Chose a folder"), startFolder);
}

bool GimmeDir(QWidget *parent, QString &folder, const QString &lastChosen,
              const ChooseFolder &choose) {
    const QString start = folder.isEmpty() ? dialogStartFolder(lastChosen) : folder;
    QString chosen = QDir::toNativeSeparators(choose(parent, start));
    if (chosen.isEmpty())
        return false;
    // Comes after the empty check, as back() needs a character. "/music" becomes "/music/", while
    // "/" stays as it is.
    if (!Platform::isPathDelimiter(chosen.back()))
        chosen += Platform::pathDelimiter();
    folder = chosen;
    return true;
}

FolderChooser::FolderChooser(ChooseFolder choose) : m_choose(std::move(choose)) {}

void FolderChooser::connectBrowseButton(QAbstractButton *button, QLineEdit *edit) {
    // With edit as context, the connection ends when the edit is destroyed, so a later click can't
    // reach it.
    QObject::connect(button, &QAbstractButton::clicked, edit, [this, button, edit] {
        QString folder = edit->text();
        if (GimmeDir(button->window(), folder, m_lastFolder, m_choose)) {
            edit->setText(folder);
            m_lastFolder = folder;
        }
    });
}
