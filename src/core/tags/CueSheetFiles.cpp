// The cue sheet files Sorvane writes beside restored files; CueSheetText.cpp reads them, in the
// tag library, which loads on first use.
#include "CueSheetText.h"

#include <QFileInfo>
#include <QRegularExpression>

QString cueSheetPathFor(const QString &restoredPath) {
    const QFileInfo restored(restoredPath);
    return restored.path() + QLatin1Char('/') + restored.completeBaseName() +
           QStringLiteral(".cue");
}

QByteArray cueSheetForRestored(const QString &text, const QString &restoredFileName) {
    // FILE "name" TYPE, or FILE name TYPE; the type stays.
    static const QRegularExpression fileLine(
        QStringLiteral(R"(^(\s*FILE\s+)(".*"|\S+)(\s+\S+\s*)$)"),
        QRegularExpression::MultilineOption | QRegularExpression::CaseInsensitiveOption);
    QString restored = text;
    const QString quotedName = QLatin1Char('"') + restoredFileName + QLatin1Char('"');
    restored.replace(fileLine,
                     QStringLiteral("\\1") +
                         QString(quotedName).replace(QLatin1Char('\\'), QStringLiteral("\\\\")) +
                         QStringLiteral("\\3"));
    return QByteArray("\xef\xbb\xbf") + restored.toUtf8();
}
