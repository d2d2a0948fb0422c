#include "AlbumImage.h"

namespace {

// The longest name ext4 takes; Windows counts UTF-16 units, never more than UTF-8 bytes.
constexpr qsizetype MaxNameBytes = 255;

bool forbidden(QChar c) {
    return QStringView(u"\\/:*?\"<>|").contains(c) || c.category() == QChar::Other_Control;
}

// Windows drops dots and blanks at a name's end, so that a file named so could not be opened
// by the name it was made with.
QString withoutEnd(QString title) {
    while (!title.isEmpty() && (title.back() == u'.' || title.back().isSpace()))
        title.chop(1);
    return title;
}

// The title's longest start that takes no more than bytes in UTF-8, no character cut in two.
QString within(const QString &title, qsizetype bytes) {
    qsizetype used = 0, end = 0;
    while (end < title.size()) {
        const char16_t c = title[end].unicode();
        const bool pair =
            QChar::isHighSurrogate(c) && end + 1 < title.size() && title[end + 1].isLowSurrogate();
        const qsizetype size = pair ? 4 : c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
        if (used + size > bytes)
            break;
        used += size;
        end += pair ? 2 : 1;
    }
    return title.first(end);
}

} // namespace

QString trackFileName(const CueTrack &track, const QString &extension) {
    const QString number = QStringLiteral("%1").arg(track.number, 2, 10, QLatin1Char('0'));
    QString title = track.title;
    for (QChar &c : title)
        if (forbidden(c))
            c = u'_';
    const QString prefix = number + QStringLiteral(" - ");
    title = withoutEnd(within(withoutEnd(title.trimmed()),
                              MaxNameBytes - (prefix.toUtf8().size() + extension.toUtf8().size())));
    return title.isEmpty() ? number + extension : prefix + title + extension;
}
