#pragma once

#include <QString>
#include <QStringList>

// A program and its arguments, handed to the system as they are: no shell, no splitting.
struct Command {
    QString program;
    QStringList arguments;
    // The file the program reads as its standard input, which this program opens for it; none:
    // the null device, or the pipe from the program that feeds it.
    QString inputFile{};
    // How many of the words, from the program on, belong to a wrapper that runs the rest as the
    // command a user would type; the display leaves them out.
    qsizetype wrapperWords = 0;

    // The program of the command a user would type: the one a wrapper runs.
    const QString &typedProgram() const {
        return wrapperWords == 0 ? program : arguments[wrapperWords - 1];
    }
    // The command a user would type, as they could paste it into this system's console: quoted by
    // its rules, the program and the arguments that are absolute paths with the system's own
    // separators, and the input file after "<". For showing only, never parsed back.
    QString displayText() const;

    bool operator==(const Command &) const = default;
};
