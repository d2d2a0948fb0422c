#pragma once

#include <QList>
#include <QString>
#include <QStringList>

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
    // With a folder's own files only, the folder that could not be listed, where the intake
    // ended; a drop passes over it in silence, sorvane-batch names it. Empty for none.
    QString endedAt;

    // Nothing to tell in the window's message.
    bool isEmpty() const;
};
