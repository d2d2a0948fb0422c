#include "JobLog.h"

#include <QCoreApplication>

namespace {

// Trimming waits until the tail has outgrown its size by this much, so that a flood of lines
// moves the kept tail only now and then.
constexpr qsizetype TrimSlack = JobLog::TailSize;

// Where the last `size` bytes of text (whole lines) begin, moved on to a line start; the last
// line whole when it alone is longer.
qsizetype lastBytesStart(const QByteArray &text, qsizetype size) {
    const qsizetype start = text.indexOf('\n', text.size() - size - 1) + 1;
    return start < text.size() ? start : text.lastIndexOf('\n', text.size() - 2) + 1;
}

QString cutLine(qint64 bytes) {
    return QCoreApplication::translate("JobLog", "[… 途中の %1 バイトを省略しました …]").arg(bytes);
}

} // namespace

void JobLog::appendNote(QStringView text, Note kind) {
    const int start = appendLine(text);
    m_toolMessage.interrupt();
    const auto showNote = [&] {
        m_message = start;
        m_messageIsTools = false;
    };
    if (kind == Note::Reason || (kind == Note::Detail && !m_messageStands)) {
        showNote();
        m_messageStands = true;
    } else if (kind == Note::Plain) {
        // A note after a standing message closes that step, and the message stays.
        if (m_messageStands)
            m_messageStands = false;
        else
            showNote();
    }
    // A note usually closes a step; giving back the spare room keeps many finished logs small.
    m_text.squeeze();
}

void JobLog::appendOutput(QStringView line, bool progress) {
    while (!line.isEmpty() && line.back() == QLatin1Char(' '))
        line.chop(1);
    m_toolMessage.read(line, progress);
    if (line.isEmpty())
        return;
    const int start = appendLine(line);
    // What a tool printed before its progress did not stop it.
    m_message = progress ? -1 : start;
    m_messageStands = !progress;
    m_messageIsTools = !progress;
}

QString JobLog::text() const {
    if (m_headEnd < 0)
        return QString::fromUtf8(m_text);
    // The kept tail may run up to TrimSlack beyond its size: only its last TailSize bytes show.
    const qsizetype shown = m_text.size() - m_headEnd > TailSize ? lastBytesStart(m_text, TailSize)
                                                                 : qsizetype(m_headEnd);
    const qint64 cut = m_cut + (shown - m_headEnd);
    if (cut == 0)
        return QString::fromUtf8(m_text);
    return QString::fromUtf8(QByteArrayView(m_text).first(m_headEnd)) + cutLine(cut) +
           QLatin1Char('\n') + QString::fromUtf8(QByteArrayView(m_text).sliced(shown));
}

QString JobLog::lastMessage() const {
    if (m_message < 0)
        return QString();
    if (m_messageIsTools)
        return m_toolMessage.text();
    const qsizetype end = m_text.indexOf('\n', m_message);
    return QString::fromUtf8(QByteArrayView(m_text).sliced(m_message, end - m_message));
}

int JobLog::appendLine(QStringView line) {
    const QByteArray utf8 = line.toUtf8();
    m_text.append(utf8).append('\n');
    trimTail();
    return int(m_text.size() - utf8.size() - 1);
}

void JobLog::trimTail() {
    if (m_headEnd < 0) {
        if (m_text.size() <= HeadSize + TailSize)
            return;
        m_headEnd = int(m_text.lastIndexOf('\n', HeadSize - 1) + 1);
    }
    if (m_text.size() - m_headEnd <= TailSize + TrimSlack)
        return;
    const qsizetype end = lastBytesStart(m_text, TailSize);
    const qsizetype removed = end - m_headEnd;
    m_text.remove(m_headEnd, removed);
    m_cut += removed;
    if (m_message >= end)
        m_message -= int(removed);
    else if (m_message >= m_headEnd) {
        m_message = -1;
        m_messageStands = false;
    }
}
