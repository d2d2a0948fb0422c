/*
 * Reads a cue sheet's text line by line into a CueSheet, and writes sample positions as cue times.
 * The parser splits each line into an upper-cased keyword and the rest, then hands the rest to
 * Words or to the helper for that command. What carries over between lines is the sheet itself:
 * the last entry of its tracks receives the lines that follow, and the number of files so far
 * tells a new track its file. The number readers give an empty optional for bad input, so each
 * caller decides whether to drop the line or use a default.
 */
#include "CueSheet.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

// More digits than any real minute count or track number, few enough that a count of frames
// stays far inside 64 bits.
constexpr int MaxDigits = 8;

// Takes ASCII digits only, so a sign, a blank or a full-width digit gives none. Eight digits reach
// at most 99999999, which is why callers can cast the result to int without loss.
std::optional<qint64> digits(QStringView text) {
    if (text.isEmpty() || text.size() > MaxDigits)
        return std::nullopt;
    qint64 value = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

// mm:ss:ff
std::optional<qint64> frames(QStringView time) {
    // The split keeps empty parts, so "1::2" also has three, and digits then refuses the empty
    // one.
    const QList<QStringView> parts = time.split(u':');
    if (parts.size() != 3)
        return std::nullopt;
    const auto minutes = digits(parts[0]), seconds = digits(parts[1]), frame = digits(parts[2]);
    if (!minutes || !seconds || !frame || *seconds >= 60 || *frame >= CueFramesPerSecond)
        return std::nullopt;
    // "01:02:03" gives (1 * 60 + 2) * 75 + 3 = 4653.
    return (*minutes * 60 + *seconds) * CueFramesPerSecond + *frame;
}

// The length of text where it has no blank, so the result can go straight to first() and mid().
qsizetype firstBlank(QStringView text) {
    const auto blank = std::find_if(text.begin(), text.end(), [](QChar c) { return c.isSpace(); });
    return blank - text.begin();
}

// -1 where there is none.
qsizetype lastBlank(QStringView text) {
    for (qsizetype i = text.size() - 1; i >= 0; --i)
        if (text[i].isSpace())
            return i;
    return -1;
}

// A command's words after its keyword: each value in turn, quoted or not.
class Words {
public:
    explicit Words(QStringView rest) : m_rest(rest.trimmed()) {}
    // The next word, or the quoted text.
    QString next() { return take(false); }
    // The quoted text, or else all that is left of the line.
    QString value() { return take(true); }

private:
    // Both kinds of word leave m_rest just behind what was taken. From "A B" in quotes followed by
    // WAVE, the closing quote is at 4, the word is the 3 characters from 1, and the rest begins at
    // 5. Once nothing is left, each further call gives an empty string.
    QString take(bool toTheEnd) {
        qsizetype end;
        QStringView word;
        if (m_rest.startsWith(u'"')) {
            end = m_rest.indexOf(u'"', 1);
            word = m_rest.mid(1, end < 0 ? -1 : end - 1);
            end = end < 0 ? m_rest.size() : end + 1;
        } else {
            end = toTheEnd ? m_rest.size() : firstBlank(m_rest);
            word = m_rest.first(end);
        }
        // Trimmed again so that the next call finds a quote, if there is one, at the very start.
        m_rest = m_rest.mid(end).trimmed();
        return word.toString();
    }
    // A view into the caller's line, which must outlive this object; the words handed out are
    // copies.
    QStringView m_rest;
};

void readFile(CueSheet &sheet, QStringView rest) {
    CueSheetFile file;
    if (rest.trimmed().startsWith(u'"')) {
        Words words(rest);
        file.name = words.next();
        file.type = words.value();
    } else {
        // Unquoted, the name may hold blanks; the type is the last word.
        const QStringView line = rest.trimmed();
        // My Album.wav WAVE splits at its last blank into "My Album.wav" and "WAVE". A line of one
        // word is all name, with no type.
        const qsizetype blank = lastBlank(line);
        file.name = (blank < 0 ? line : line.first(blank).trimmed()).toString();
        file.type = blank < 0 ? QString() : line.mid(blank + 1).toString();
    }
    // Added even when the name is empty, because a track's fileIndex counts FILE lines.
    sheet.files.append(file);
}

void readRem(CueSheet &sheet, QStringView rest) {
    Words words(rest);
    const QString field = words.next().toUpper();
    const QString value = words.value();
    if (field == QLatin1String("DATE")) {
        sheet.date = value;
    } else if (field == QLatin1String("GENRE")) {
        sheet.genre = value;
    } else if (field == QLatin1String("COMMENT")) {
        sheet.comment = value;
    } else if (field == QLatin1String("DISCNUMBER")) {
        // Some write the total with it, "1/2".
        const QList<QStringView> parts = QStringView(value).split(u'/');
        // A split gives at least one part even for an empty value, so parts[0] exists.
        if (const auto disc = digits(parts[0]))
            sheet.disc = int(*disc);
        // A total given here only fills a gap, while TOTALDISCS overwrites: "1/2" together with
        // TOTALDISCS 3 gives 3 in either order.
        if (const auto total = parts.size() == 2 ? digits(parts[1]) : std::nullopt;
            total && !sheet.totalDiscs)
            sheet.totalDiscs = int(*total);
    } else if (field == QLatin1String("TOTALDISCS")) {
        if (const auto total = digits(value))
            sheet.totalDiscs = int(*total);
    }
}

// Both numbers must be readable before anything is stored. Index points from 02 on are dropped,
// and a repeated 00 or 01 replaces the earlier one.
void readIndex(CueTrack &track, QStringView rest) {
    Words words(rest);
    const auto number = digits(words.next());
    const auto start = frames(words.next());
    if (!number || !start)
        return;
    if (*number == 0)
        track.index00Frames = start;
    else if (*number == 1)
        track.index01Frames = start;
}

} // namespace

CueSheet parseCueSheet(const QString &text) {
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    CueSheet sheet;
    for (QString line : text.split(lineBreak)) {
        // Looked for on every line, not just the first; left in place, it would become part of the
        // keyword and the command would not be recognised.
        if (line.startsWith(QChar::ByteOrderMark))
            line.remove(0, 1);
        const QStringView command = QStringView(line).trimmed();
        // An empty line gives 0 here and so an empty keyword, which matches no command.
        const qsizetype keywordEnd = firstBlank(command);
        const QString keyword = command.first(keywordEnd).toString().toUpper();
        const QStringView rest = command.mid(keywordEnd);
        // Fetched anew for each line, since appending a track can move the list's storage and
        // leave an older pointer dangling.
        CueTrack *track = sheet.tracks.isEmpty() ? nullptr : &sheet.tracks.last();

        if (keyword == QLatin1String("FILE")) {
            readFile(sheet, rest);
        } else if (keyword == QLatin1String("TRACK")) {
            Words words(rest);
            CueTrack added;
            added.number = int(digits(words.next()).value_or(0));
            added.type = words.next();
            // The latest FILE line so far: 1 after two of them. A FILE line that comes later does
            // not change the tracks already added.
            added.fileIndex = int(sheet.files.size()) - 1;
            sheet.tracks.append(added);
        } else if (keyword == QLatin1String("INDEX")) {
            if (track)
                readIndex(*track, rest);
        } else if (keyword == QLatin1String("TITLE")) {
            (track ? track->title : sheet.title) = Words(rest).value();
        } else if (keyword == QLatin1String("PERFORMER")) {
            (track ? track->performer : sheet.performer) = Words(rest).value();
        } else if (keyword == QLatin1String("SONGWRITER")) {
            (track ? track->songwriter : sheet.songwriter) = Words(rest).value();
        } else if (keyword == QLatin1String("ISRC")) {
            if (track)
                track->isrc = Words(rest).next();
        } else if (keyword == QLatin1String("CATALOG")) {
            sheet.catalog = Words(rest).next();
        } else if (keyword == QLatin1String("REM")) {
            if (!track)
                readRem(sheet, rest);
        }
    }
    return sheet;
}

QString cueTime(qint64 samples, int sampleRate) {
    if (samples < 0 || sampleRate <= 0)
        return {};
    // Never the count of frames, which need not fit in 64 bits at a low rate.
    const qint64 seconds = samples / sampleRate;
    // The frame comes from the remainder below one second, so the product stays under 75 times the
    // rate. At 44100, 100000 samples are 2 seconds and 11800 over; 11800 * 75 / 44100 truncates to
    // 20, giving "00:02:20".
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'))
        .arg(samples % sampleRate * CueFramesPerSecond / sampleRate, 2, 10, QLatin1Char('0'));
}
