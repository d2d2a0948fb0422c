#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QList>
#include <QString>

#include <optional>

// An INI file with the Windows profile functions' rules: sections and keys match without regard
// to ASCII case, the first of duplicates wins, a value is read with its surrounding blanks and one
// pair of enclosing double quotes removed, at most 2047 characters. The file is UTF-8. Lines end
// with CR LF, LF or a lone CR. Every line that is not written to (comments, other sections and
// keys, blank lines) is saved byte for byte, with its own line end; a byte-order mark stays, and
// new lines end like the file's first line.
class IniFile {
    Q_DECLARE_TR_FUNCTIONS(IniFile)

public:
    // Reads the file now; a missing or unreadable file reads as empty.
    explicit IniFile(const QString &path);

    // The value of a key, or nothing when the section or key is missing.
    std::optional<QString> readValue(const QString &section, const QString &key) const;
    QString readString(const QString &section, const QString &key,
                       const QString &defaultValue) const;
    // Nothing when the key is missing or its value is not an integer (see parseProfileInteger).
    std::optional<int> readInteger(const QString &section, const QString &key) const;
    int readInteger(const QString &section, const QString &key, int defaultValue) const;
    // Any non-zero integer is true.
    bool readBool(const QString &section, const QString &key, bool defaultValue) const;

    // Written in double quotes, so that leading and trailing spaces survive.
    void writeString(const QString &section, const QString &key, const QString &value);
    void writeInteger(const QString &section, const QString &key, int value);
    void writeBool(const QString &section, const QString &key, bool value);

    // Replaces the file on disk in one step. On failure returns "<full path> に書き込めません" (or
    // its translation) and the file on disk is left as it was.
    [[nodiscard]] std::optional<QString> save() const;

private:
    int findSection(const QByteArray &section) const;
    int findKey(int sectionLine, const QByteArray &key) const;
    void writeValue(const QString &section, const QString &key, const QByteArray &value);

    struct Line {
        QByteArray text;
        QByteArray end; // empty only for a last line without one
    };

    QString m_path;
    QByteArray m_byteOrderMark;
    QByteArray m_newLineEnd = "\n";
    QList<Line> m_lines;
    // A file that exists but could not be read is never overwritten: its content would be lost.
    bool m_unreadable = false;
};

// Delphi's StrToIntDef rules: leading spaces, one sign, hexadecimal after "$", "x" or "0x" (x in
// either case), a signed 32-bit result. Nothing for anything else, including a trailing space.
std::optional<int> parseProfileInteger(const QString &text);
