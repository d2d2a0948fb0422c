#include "Progress.h"

#include <QRegularExpression>

// QRegularExpression is PCRE2 underneath, and without UseUnicodePropertiesOption "\d" means
// the ASCII digits only, as the patterns require. Both are compiled once, on first use.
QString GetProgress(const QString &line) {
    static const QRegularExpression created(QStringLiteral("^created"));
    static const QRegularExpression percentDone(QStringLiteral("(\\d{1,3})% done"));

    // A backspace may have split a surrogate pair; PCRE2 refuses such a subject, whereas the
    // line as UTF-8 carries a replacement character there and is searched as usual.
    const QString subject = line.isValidUtf16() ? line : QString::fromUtf8(line.toUtf8());
    if (created.match(subject).hasMatch())
        return QStringLiteral("100");
    const QRegularExpressionMatch match = percentDone.match(subject);
    return match.hasMatch() ? match.captured(1) : QString();
}
