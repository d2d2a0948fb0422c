/*
 * Replays tool output on a one-line model of a terminal, so that text rewritten in place reads as
 * it would look on screen. writeSlice appends plain runs directly and hands other characters to
 * put, while deliver snapshots the line. Line, cursor and flags persist between calls, so a line
 * may arrive in pieces; finish belongs after the last slice.
 */
#include "ConsoleLine.h"

namespace {

// Characters a terminal shows as they are, at the cursor.
bool isPlain(QChar c) {
    switch (c.unicode()) {
    case '\n':
    case '\r':
    case '\b':
    case '\t':
    case '\0':
    case '\a':
        return false;
    default:
        return true;
    }
}

} // namespace

QList<ConsoleDelivery> ConsoleLine::writeSlice(QStringView text) {
    QList<ConsoleDelivery> deliveries;
    qsizetype at = 0;
    while (at < text.size()) {
        const QChar c = text[at];
        if (c == QLatin1Char('\n')) {
            deliveries.append(deliver(true));
            m_line.clear();
            m_cursor = 0;
            m_delivered = false;
            ++at;
        } else if (m_cursor == m_line.size() && isPlain(c)) {
            // Most output is plain text written at the line's end: appended a run at a time.
            qsizetype end = at + 1;
            while (end < text.size() && isPlain(text[end]))
                ++end;
            // At the length limit kept is 0, yet the whole run is consumed, so the excess is
            // dropped.
            const qsizetype kept = qMin(end - at, qsizetype(MaxLength - m_cursor));
            m_line.append(text.sliced(at, kept));
            m_cursor += int(kept);
            at = end;
        } else {
            put(c);
            ++at;
        }
    }
    if (!text.isEmpty())
        m_lineFedLast = text.back() == QLatin1Char('\n');
    // A slice "abc\n" gives "abc" finished, then an empty unfinished line that the next slice
    // updates.
    deliveries.append(deliver(false));
    return deliveries;
}

std::optional<ConsoleDelivery> ConsoleLine::finish() {
    if (m_lineFedLast)
        return std::nullopt;
    // Makes a second call return nothing.
    m_lineFedLast = true;
    return deliver(true);
}

void ConsoleLine::put(QChar c) {
    switch (c.unicode()) {
    // Moving the cursor erases nothing: "100%", a carriage return and "5%" leave "5%0%".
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
