#pragma once

#include "ConsoleMessage.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

// What ran for one entry and what its tools said, kept as UTF-8 lines. Only the first lines (up
// to HeadSize bytes) and the last TailSize bytes are kept; what lies between is counted and
// dropped, so a tool that prints without end cannot exhaust memory.
class JobLog {
public:
    // Larger than any one line: a console line holds at most 8192 characters.
    static constexpr qsizetype HeadSize = 32 * 1024;
    static constexpr qsizetype TailSize = 64 * 1024;

    // How a line in our own words bears on lastMessage().
    enum class Note {
        Plain,  // a command that ran, how a step ended, why nothing ran
        Reason, // why the step ended, shown rather than anything its tool printed
        Detail, // what we see beside the tool's message, shown only where the tool said nothing
        Aside,  // what was done after the step ended, such as cleaning up; never shown for it
    };

    // A line in our own words.
    void appendNote(QStringView text, Note kind = Note::Plain);
    // A finished console line of a tool, without its trailing blanks; blank lines are left out.
    // progress: the line reports a percentage (GetProgress finds one), which the tool prints
    // after anything that stopped it.
    void appendOutput(QStringView line, bool progress);

    // The whole log, with a line saying how much was left out where something was.
    QString text() const;
    // What the tooltip of a failed or skipped entry shows. A step is a command, what its tool
    // printed and how it ended. Of the last step: our reason for its end, else its last message
    // after its progress (whole where it spans lines, see ConsoleMessage), else our detail, else
    // its last note.
    QString lastMessage() const;

private:
    // Gives where the line starts once appended.
    int appendLine(QStringView line);
    void trimTail();

    QByteArray m_text;  // whole lines, each ending with a line feed
    qint64 m_cut = 0;   // bytes dropped after the head
    int m_headEnd = -1; // end of the head, once the log has outgrown head and tail
    int m_message = -1; // start of the line lastMessage() gives; -1 for none
    // The message is the tool's, which may span lines: m_toolMessage has it whole.
    bool m_messageIsTools = false;
    ConsoleMessage m_toolMessage;
    // The message is the tool's or our reason or detail, which the note closing its step leaves
    // standing.
    bool m_messageStands = false;
};
