/*
 * Plays a tool's output onto one line as a console would, so that text after a carriage return or
 * backspace overwrites what stands there. Each newline hands out the line as finished, and each
 * slice ends by handing out the line so far. finish closes a last line that came without its
 * newline.
 */
#include "ConsoleLine.h"

QList<ConsoleDelivery> ConsoleLine::writeSlice(QStringView text) {
    QList<ConsoleDelivery> deliveries;
    for (const QChar c : text) {
        if (c == QLatin1Char('\n')) {
            deliveries.append(deliver(true));
            m_line.clear();
            m_cursor = 0;
            m_delivered = false;
        } else {
            put(c);
        }
    }
    if (!text.isEmpty())
        m_lineFedLast = text.back() == QLatin1Char('\n');
    // After "ab\n" this hands out an empty unfinished line, so the next slice's text comes with
    // startsOnNewLine false and continues it.
    deliveries.append(deliver(false));
    return deliveries;
}

std::optional<ConsoleDelivery> ConsoleLine::finish() {
    if (m_lineFedLast)
        return std::nullopt;
    m_lineFedLast = true;
    return deliver(true);
}

void ConsoleLine::put(QChar c) {
    switch (c.unicode()) {
    case '\r':
        m_cursor = 0;
        return;
    case '\b':
        m_cursor = qMax(0, m_cursor - 1);
        return;
    case '\t':
        for (int i = 0; i < 8; ++i)
            put(QLatin1Char(' '));
        return;
    case '\0':
    case '\a':
        c = QLatin1Char(' ');
        break;
    default:
        break;
    }
    if (m_cursor < m_line.size())
        m_line[m_cursor++] = c;
    else if (m_cursor < MaxLength) {
        m_line.append(c);
        ++m_cursor;
    }
}

ConsoleDelivery ConsoleLine::deliver(bool finished) {
    const bool startsOnNewLine = !m_delivered;
    m_delivered = true;
    return {m_line, startsOnNewLine, finished};
}
