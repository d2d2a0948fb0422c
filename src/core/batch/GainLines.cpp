#include "GainLines.h"

#include "Progress.h"

namespace {

// wvgain pads what it prints over a line of progress with blanks, which may leave the end of a
// longer progress line standing behind them; its own words never hold two blanks in a row.
QString ownWords(const QString &line) {
    const qsizetype padding = line.indexOf(QLatin1String("  "));
    return (padding < 0 ? line : line.first(padding)).trimmed();
}

bool namesFile(const QString &line) {
    return line.endsWith(QLatin1String(".wv:"), Qt::CaseInsensitive);
}

// Lines that report the work going as asked rather than a message about it; the banner too,
// which a call of one file prints as if about that file.
bool isReport(const QString &words) {
    return words.isEmpty() || words == QLatin1String("WVGAIN") ||
           words.startsWith(QLatin1String("Copyright (c) ")) ||
           words.startsWith(QLatin1String("analyzing ")) ||
           words.startsWith(QLatin1String("replaygain_")) ||
           words.startsWith(QLatin1String("****")) || words == QLatin1String("album results:") ||
           words.endsWith(QLatin1String("ReplayGain values appended")) ||
           !GetProgress(words).isEmpty();
}

} // namespace

GainLines::GainLines(int files) : m_files(files), m_current(files == 1 ? 0 : -1) {}

int GainLines::read(const QString &line, bool finished) {
    if (!finished)
        return m_current;
    // A name stands alone on its line, and may hold blanks of its own.
    const QString named = line.trimmed();
    if (m_files.size() > 1 && namesFile(named)) {
        m_current = (m_current + 1) % int(m_files.size());
        m_files[m_current].name = named.chopped(1);
        return m_current;
    }
    const QString words = ownWords(line);
    if (words == QLatin1String("album results:"))
        m_current = -1;
    if (m_current < 0)
        return m_current;
    File &file = m_files[m_current];
    if (words.endsWith(QLatin1String("ReplayGain values appended")))
        file.written = true;
    else if (!isReport(words))
        file.message = words;
    return m_current;
}

JobStatus GainLines::outcome(int file, bool succeeded) const {
    if (m_files[file].written)
        return JobStatus::Done;
    return succeeded ? JobStatus::Skipped : JobStatus::Error;
}

QString GainLines::reason(int file) const {
    if (!m_files[file].message.isEmpty())
        return m_files[file].message;
    for (const File &other : m_files) {
        if (!other.message.isEmpty())
            return other.name.isEmpty() ? other.message
                                        : other.name + QStringLiteral(": ") + other.message;
    }
    return {};
}
