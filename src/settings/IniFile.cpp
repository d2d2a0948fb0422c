/*
 * Holds an INI file as a list of raw lines, each with its own line end, and edits it in memory
 * until save writes the whole list back. Lookups parse the stored lines afresh, first for the
 * section header and then for the key up to the next header, so no index has to follow an edit.
 * Reads and writes share this search, which makes a write change the very line that a read would
 * return. Names are compared as UTF-8 bytes, and a value is decoded only when it is handed out.
 */
#include "IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

#include <limits>

namespace {

// The longest value the profile functions hand back.
constexpr int MaxValueLength = 2047;

const QByteArray ByteOrderMark = QByteArrayLiteral("\xEF\xBB\xBF");

// Folds only A to Z; the bytes of non-ASCII characters must match exactly, so Ä and ä differ.
bool isAsciiEqualIgnoringCase(const QByteArray &a, const QByteArray &b) {
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

std::optional<QByteArray> sectionName(const QByteArray &line) {
    const QByteArray text = line.trimmed();
    if (!text.startsWith('['))
        return std::nullopt;
    const int end = text.indexOf(']');
    // "[ Main ] x" gives "Main"; without a closing bracket the rest of the line is the name.
    return text.mid(1, end < 0 ? -1 : end - 1).trimmed();
}

struct KeyLine {
    QByteArray key;
    QByteArray value;
};

// Splits at the first equals sign, so "a = b=c" gives key a and value b=c. A semicolon starts a
// comment only at the beginning of the line, not behind a value.
std::optional<KeyLine> keyLine(const QByteArray &line) {
    const QByteArray text = line.trimmed();
    const int equals = text.indexOf('=');
    if (text.startsWith(';') || text.startsWith('[') || equals < 0)
        return std::nullopt;
    return KeyLine{text.left(equals).trimmed(), text.mid(equals + 1).trimmed()};
}

QByteArray withoutEnclosingQuotes(const QByteArray &value) {
    // The size check keeps a lone quote, which both starts and ends the value, as it is.
    if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
        return value.mid(1, value.size() - 2);
    return value;
}

QString limitedToMaxLength(QString text) {
    if (text.size() > MaxValueLength) {
        text.truncate(MaxValueLength);
        // Length is counted in UTF-16 units, so the cut can split a surrogate pair; its orphaned
        // first half is dropped, leaving 2046 units.
        if (text.back().isHighSurrogate())
            text.chop(1);
    }
    return text;
}

int digitValue(QChar c) {
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

} // namespace

std::optional<int> parseProfileInteger(const QString &text) {
    // Past the end this gives a null character, which lets the prefix tests look ahead without a
    // bounds check of their own.
    const auto at = [&](int i) { return i < text.size() ? text.at(i) : QChar(); };
    int i = 0;
    while (at(i) == u' ')
        ++i;
    bool negative = false;
    if (at(i) == u'-' || at(i) == u'+') {
        negative = at(i) == u'-';
        ++i;
    }
    int base = 10;
    if (at(i) == u'$' || at(i) == u'x' || at(i) == u'X') {
        base = 16;
        ++i;
    } else if (at(i) == u'0' && (at(i + 1) == u'x' || at(i + 1) == u'X')) {
        base = 16;
        i += 2;
    }
    if (i >= text.size())
        return std::nullopt;

    // One above the int maximum, so that -2147483648 can be built as a magnitude and then negated;
    // +2147483648 is rejected after the loop. Testing after each digit keeps the magnitude far
    // from overflowing 64 bits.
    constexpr qint64 largestMagnitude = qint64(std::numeric_limits<int>::max()) + 1;
    qint64 magnitude = 0;
    for (; i < text.size(); ++i) {
        const int digit = digitValue(text.at(i));
        // digitValue knows hexadecimal letters in either base, so the base is checked here: "1F"
        // fails as decimal, "$1F" gives 31.
        if (digit < 0 || digit >= base)
            return std::nullopt;
        magnitude = magnitude * base + digit;
        if (magnitude > largestMagnitude)
            return std::nullopt;
    }
    const qint64 value = negative ? -magnitude : magnitude;
    if (value > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(value);
}

IniFile::IniFile(const QString &path) : m_path(path) {
    QFile file(path);
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly)) {
        m_unreadable = true;
        return;
    }
    QByteArray content = file.readAll();
    // Taken off so that a section header on the first line still starts with its bracket, and kept
    // for save to put back.
    if (content.startsWith(ByteOrderMark)) {
        m_byteOrderMark = ByteOrderMark;
        content.remove(0, ByteOrderMark.size());
    }
    for (qsizetype start = 0; start < content.size();) {
        qsizetype end = start;
        while (end < content.size() && content[end] != '\n' && content[end] != '\r')
            ++end;
        qsizetype endLength = 0;
        if (end < content.size())
            endLength = content.at(end) == '\r' && content.mid(end + 1, 1) == "\n" ? 2 : 1;
        // CR LF counts as one end, so "a", CR LF, "b" becomes two lines, the second with an empty
        // end.
        m_lines.append(Line{content.mid(start, end - start), content.mid(end, endLength)});
        start = end + endLength;
    }
    if (!m_lines.isEmpty() && !m_lines.first().end.isEmpty())
        m_newLineEnd = m_lines.first().end;
}

int IniFile::findSection(const QByteArray &section) const {
    for (int i = 0; i < m_lines.size(); ++i) {
        const auto name = sectionName(m_lines[i].text);
        if (name && isAsciiEqualIgnoringCase(*name, section))
            return i;
    }
    return -1;
}

// Stops at the next header, so a later section of the same name is not searched.
int IniFile::findKey(int sectionLine, const QByteArray &key) const {
    for (int i = sectionLine + 1; i < m_lines.size() && !sectionName(m_lines[i].text); ++i) {
        const auto line = keyLine(m_lines[i].text);
        if (line && isAsciiEqualIgnoringCase(line->key, key))
            return i;
    }
    return -1;
}

std::optional<QString> IniFile::readValue(const QString &section, const QString &key) const {
    const int sectionLine = findSection(section.toUtf8());
    if (sectionLine < 0)
        return std::nullopt;
    const int line = findKey(sectionLine, key.toUtf8());
    if (line < 0)
        return std::nullopt;
    // The dereference holds because findKey returns only lines that keyLine can split.
    const QByteArray value = withoutEnclosingQuotes(keyLine(m_lines[line].text)->value);
    // A U+FEFF that begins a value is a character of it, not a byte-order mark to drop.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return limitedToMaxLength(utf8(value));
}

QString IniFile::readString(const QString &section, const QString &key,
                            const QString &defaultValue) const {
    return readValue(section, key).value_or(defaultValue);
}

std::optional<int> IniFile::readInteger(const QString &section, const QString &key) const {
    const auto value = readValue(section, key);
    return value ? parseProfileInteger(*value) : std::nullopt;
}

int IniFile::readInteger(const QString &section, const QString &key, int defaultValue) const {
    return readInteger(section, key).value_or(defaultValue);
}

bool IniFile::readBool(const QString &section, const QString &key, bool defaultValue) const {
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void IniFile::writeValue(const QString &section, const QString &key, const QByteArray &value) {
    const QByteArray sectionBytes = section.toUtf8();
    const QByteArray keyBytes = key.toUtf8();
    const int sectionLine = findSection(sectionBytes);
    if (sectionLine < 0) {
        m_lines << Line{'[' + sectionBytes + ']', m_newLineEnd}
                << Line{keyBytes + '=' + value, m_newLineEnd};
        return;
    }
    const int line = findKey(sectionLine, keyBytes);
    if (line >= 0) {
        // Keeps the file's own spelling of the key and the line's end, but not the blanks around
        // the equals sign: " Key = 1" becomes "Key=2".
        m_lines[line].text = keyLine(m_lines[line].text)->key + '=' + value;
        return;
    }
    // A new key goes after the section's last key, before the comments that lead to the next one.
    int insertAt = sectionLine + 1;
    // With no keys in the section, insertAt stays right below the header.
    for (int i = sectionLine + 1; i < m_lines.size() && !sectionName(m_lines[i].text); ++i) {
        if (keyLine(m_lines[i].text))
            insertAt = i + 1;
    }
    m_lines.insert(insertAt, Line{keyBytes + '=' + value, m_newLineEnd});
}

void IniFile::writeString(const QString &section, const QString &key, const QString &value) {
    // A line break would end the value early and turn the rest into lines of their own.
    QByteArray text = value.toUtf8();
    text.replace('\r', ' ').replace('\n', ' ');
    // Reading strips just one pair of quotes, so quotes inside the value need no escaping.
    writeValue(section, key, '"' + text + '"');
}

void IniFile::writeInteger(const QString &section, const QString &key, int value) {
    writeValue(section, key, QByteArray::number(value));
}

void IniFile::writeBool(const QString &section, const QString &key, bool value) {
    writeValue(section, key, value ? "1" : "0");
}

std::optional<QString> IniFile::save() const {
    // QSaveFile writes to a temporary file and replaces the target only on commit; leaving without
    // one discards the new content.
    QSaveFile file(m_path);
    QByteArray content = m_byteOrderMark;
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        // A last line without an end that no longer is the last gets one.
        const QByteArray &end = m_lines[i].end;
        content += m_lines[i].text + (end.isEmpty() && i + 1 < m_lines.size() ? m_newLineEnd : end);
    }
    // Unbuffered, because a buffered QSaveFile commits a short write (a full disk, a size limit)
    // as a success; unbuffered, write() reports the short count and nothing is committed.
    if (!m_unreadable && file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) &&
        file.write(content) == content.size() && file.commit())
        return std::nullopt;
    return tr("%1 に書き込めません")
        .arg(QDir::toNativeSeparators(QFileInfo(m_path).absoluteFilePath()));
}
