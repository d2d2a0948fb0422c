#pragma once

#include <QString>

#include <functional>

class QAbstractButton;
class QLineEdit;
class QWidget;

// Shows a folder dialog starting at startFolder; answers the chosen folder, empty when cancelled.
using ChooseFolder = std::function<QString(QWidget *parent, const QString &startFolder)>;

QString showFolderDialog(QWidget *parent, const QString &startFolder);

// Lets the user pick a folder, starting at folder, or at the parent of the current folder when
// folder is empty. On confirmation folder becomes the chosen one ending with the delimiter and
// the answer is true; on cancel folder stays as it was and the answer is false.
bool GimmeDir(QWidget *parent, QString &folder, const ChooseFolder &choose = showFolderDialog);

// Makes button pick the folder held by edit (BrawseButton1 with Edit2, and so on).
void connectBrowseButton(QAbstractButton *button, QLineEdit *edit,
                         ChooseFolder choose = showFolderDialog);
