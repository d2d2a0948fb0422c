#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// The message a tool's console lines say last, read whole where it spans lines: the lines between
// blank lines, as the tools print a message (flac wraps its sentences and indents what goes on
// with them; wavpack says why it could not write, then that it could not close the file). A
// line of progress ends a message too; only its last MaxLines lines are kept.
class ConsoleMessage {
public:
    static constexpr qsizetype MaxLines = 6;

    // A finished console line; progress when it reports a percentage.
    void read(QStringView line, bool progress = false);
    // Where something else comes between lines, such as our own notes in a log.
    void interrupt() { m_open = false; }
    // The message, its lines joined by single blanks; empty when there is none.
    QString text() const { return m_lines.join(QLatin1Char(' ')); }

private:
    QStringList m_lines;
    bool m_open = false; // the next line may go on with the message
};
