#pragma once

#include <QString>
#include <QStringList>

// A program and its arguments, handed to the system as they are: no shell, no splitting.
struct Command {
    QString program;
    QStringList arguments;

    // The words as a user could paste them into this system's console, quoted by its rules;
    // for showing only, never parsed back.
    QString displayText() const;

    bool operator==(const Command &) const = default;
};
