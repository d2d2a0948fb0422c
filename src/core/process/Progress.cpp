#include "Progress.h"

#include <QRegularExpression>

// QRegularExpression is PCRE2 underneath, and without UseUnicodePropertiesOption "\d" means
// the ASCII digits only, as the patterns require. Both are compiled once, on first use.
QString GetProgress(const QString &line) {
    static const QRegularExpression created(QStringLiteral("^created"));
    static const QRegularExpression percentDone(QStringLiteral("(\\d{1,3})% done"));

    // Each pattern needs its literal text in the line, which is far quicker to look for than a
    // match is to run: most of a tool's lines hold neither.
    const bool mayBeCreated = line.startsWith(QLatin1String("created"));
    if (!mayBeCreated && !line.contains(QLatin1String("% done")))
        return QString();

    // A backspace may have split a surrogate pair; PCRE2 refuses such a subject, whereas the
    // line as UTF-8 carries a replacement character there and is searched as usual.
    const QString subject = line.isValidUtf16() ? line : QString::fromUtf8(line.toUtf8());
    if (mayBeCreated && created.match(subject).hasMatch())
        return QStringLiteral("100");
    const QRegularExpressionMatch match = percentDone.match(subject);
    return match.hasMatch() ? match.captured(1) : QString();
}
