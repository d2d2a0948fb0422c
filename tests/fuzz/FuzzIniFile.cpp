// Any bytes as a settings file: reading never fails, a file only read and saved comes back byte
// for byte, and what was read survives being written back and read again, for every key at once.
#include "IniFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {

const char *const Sections[] = {"Main", "Columns", "main", "x"};
const char *const Keys[] = {"Width0", "Edit1.Text", "CheckBox9", "a", ""};

// A written value cannot hold a line break; it comes back as a space.
QString asWritten(QString value) {
    return value.replace(QLatin1Char('\r'), QLatin1Char(' '))
        .replace(QLatin1Char('\n'), QLatin1Char(' '));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fuzz.ini"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }

    const IniFile original(path);
    if (original.save())
        std::abort();
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly) ||
            file.readAll() != QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)))
            std::abort();
    }
    IniFile rewritten(path);
    for (const char *section : Sections) {
        for (const char *key : Keys) {
            const auto value =
                original.readValue(QString::fromLatin1(section), QString::fromLatin1(key));
            original.readInteger(QString::fromLatin1(section), QString::fromLatin1(key), 0);
            if (value)
                rewritten.writeString(QString::fromLatin1(section), QString::fromLatin1(key),
                                      *value);
        }
    }
    if (rewritten.save())
        std::abort();

    const IniFile reread(path);
    for (const char *section : Sections) {
        for (const char *key : Keys) {
            const auto before =
                original.readValue(QString::fromLatin1(section), QString::fromLatin1(key));
            const auto after =
                reread.readValue(QString::fromLatin1(section), QString::fromLatin1(key));
            if (before.has_value() != after.has_value() || (before && asWritten(*before) != *after))
                std::abort();
        }
    }
    return 0;
}
