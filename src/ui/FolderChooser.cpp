#include "FolderChooser.h"

#include "Platform.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>

QString showFolderDialog(QWidget *parent, const QString &startFolder) {
    return QFileDialog::getExistingDirectory(
        parent, QCoreApplication::translate("FolderChooser", "Chose a folder"), startFolder);
}

bool GimmeDir(QWidget *parent, QString &folder, const ChooseFolder &choose) {
    const QString start =
        folder.isEmpty() ? QDir::cleanPath(QDir::currentPath() + QStringLiteral("/..")) : folder;
    QString chosen = QDir::toNativeSeparators(choose(parent, start));
    if (chosen.isEmpty())
        return false;
    if (!Platform::isPathDelimiter(chosen.back()))
        chosen += Platform::pathDelimiter();
    folder = chosen;
    return true;
}

void connectBrowseButton(QAbstractButton *button, QLineEdit *edit, ChooseFolder choose) {
    QObject::connect(button, &QAbstractButton::clicked, edit, [button, edit, choose] {
        QString folder = edit->text();
        if (GimmeDir(button->window(), folder, choose))
            edit->setText(folder);
    });
}
