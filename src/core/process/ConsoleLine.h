#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

// One delivery of the current console line.
struct ConsoleDelivery {
    QString line;
    bool startsOnNewLine; // false when this updates a line delivered before
    bool finished;        // the line is complete: a line feed or the end of the output follows
};

// The current line of a console, kept as a terminal keeps it, so that a progress figure that a
// tool rewrites in place with carriage returns or backspaces is read as it looks.
class ConsoleLine {
public:
    // Longer than any line the tools print (a 4096-byte path plus the progress text); output
    // beyond it on one line is dropped, so a tool that never ends a line cannot exhaust memory.
    static constexpr int MaxLength = 8192;

    // Writes one decoded slice of output; delivers the line at every line feed and once more
    // at the slice's end.
    QList<ConsoleDelivery> writeSlice(QStringView text);

    // The last delivery when the output ended without a line feed.
    std::optional<ConsoleDelivery> finish();

private:
    void put(QChar c);
    ConsoleDelivery deliver(bool finished);

    QString m_line;
    int m_cursor = 0;
    bool m_delivered = false;  // the current line has been delivered at least once
    bool m_lineFedLast = true; // the output so far ends with a line feed (or is empty)
};
