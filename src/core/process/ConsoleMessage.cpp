#include "ConsoleMessage.h"

void ConsoleMessage::read(QStringView line, bool progress) {
    const QString words = line.trimmed().toString();
    if (progress) {
        // What a tool printed before its progress did not stop it.
        m_lines.clear();
        m_open = false;
        return;
    }
    if (words.isEmpty()) {
        m_open = false;
        return;
    }
    if (!m_open)
        m_lines.clear();
    m_lines << words;
    if (m_lines.size() > MaxLines)
        m_lines.removeFirst();
    m_open = true;
}
