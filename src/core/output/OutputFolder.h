#pragma once

#include <QString>

#include <optional>

// The folder an output-folder text names, as our -o passes it: home for a leading "~" and a
// trailing delimiter, so the tool never takes a folder for a file name. Nothing when the text
// is empty, or is the user's own options: it starts with "-" or holds a quote.
std::optional<QString> outputFolderOf(const QString &typed);

// An output-folder text as typed, read once.
struct OutputFolderText {
    QString typed;
    std::optional<QString> folder; // outputFolderOf(typed)

    explicit OutputFolderText(const QString &text = {})
        : typed(text), folder(outputFolderOf(text)) {}
    // The text is the user's own options or quoted path: where the tool writes is theirs to say.
    bool isUsersOwn() const { return !typed.isEmpty() && !folder; }
};

// Creates folder with its parents unless it exists; false with the reason when it cannot.
bool makeOutputFolder(const QString &folder, QString *reason);

// What can be seen of the folder file is to be written into when it is the trouble: that it does
// not exist, or that it is not writable. Empty when it is there and writable.
QString outputFolderTrouble(const QString &file);
