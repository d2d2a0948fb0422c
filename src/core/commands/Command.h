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

    // The words as a user could paste them into this system's console, quoted by its rules, and
    // the input file after "<"; for showing only, never parsed back.
    QString displayText() const;

    bool operator==(const Command &) const = default;
};
