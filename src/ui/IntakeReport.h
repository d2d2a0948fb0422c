#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

// What adding names (a drop, a chosen folder, the program's arguments) could not add, or found
// worth a word, for the one message the user gets of it.
struct IntakeReport {
    // A folder holding no files, only subfolders, which SubfoldersCheckBox would have added: its
    // name and how many.
    struct OnlySubfolders {
        QString folder;
        int subfolders = 0;
    };

    QStringList missing;    // paths that do not exist, as given
    QStringList unreadable; // folders that could not be read whole
    QList<OnlySubfolders> onlySubfolders;

    bool isEmpty() const;
};

// The message's text: the missing paths, the unreadable folders and the folders with only
// subfolders, each part after a blank line, each path or folder named once.
QString intakeMessage(const IntakeReport &report);

// Shows the report in one message box titled title over parent; nothing when it is empty.
void showIntakeReport(const IntakeReport &report, QWidget *parent, const QString &title);
