#include "AlbumTag.h"

#include <QFile>

namespace {

constexpr qsizetype FooterSize = 32;
constexpr qsizetype Id3v1Size = 128;
// More than any tag holds but cover art; a tag larger than this is read for nothing.
constexpr qsizetype MaxTagSize = 16 * 1024 * 1024;

quint32 littleEndian32(QByteArrayView data, qsizetype at) {
    const auto *b = reinterpret_cast<const uchar *>(data.data() + at);
    return quint32(b[0]) | quint32(b[1]) << 8 | quint32(b[2]) << 16 | quint32(b[3]) << 24;
}

// The items' size from the footer at the end of data, without the footer; -1 for no tag.
qsizetype itemsSize(QByteArrayView data) {
    if (data.size() < FooterSize)
        return -1;
    const QByteArrayView footer = data.last(FooterSize);
    if (!footer.startsWith("APETAGEX"))
        return -1;
    const qsizetype size = littleEndian32(footer, 12);
    return size >= FooterSize ? size - FooterSize : -1;
}

} // namespace

QString albumTag(QByteArrayView fileEnd) {
    const qsizetype size = itemsSize(fileEnd);
    if (size < 0 || size > fileEnd.size() - FooterSize)
        return {};
    QByteArrayView items = fileEnd.sliced(fileEnd.size() - FooterSize - size, size);
    // Each item: the value's size, flags, a key ended by a zero byte, and the value.
    while (items.size() > 8) {
        const qsizetype valueSize = littleEndian32(items, 0);
        const qsizetype keyEnd = items.indexOf('\0', 8);
        if (keyEnd < 0 || valueSize > items.size() - keyEnd - 1)
            return {};
        const QByteArrayView key = items.sliced(8, keyEnd - 8);
        const QByteArrayView value = items.sliced(keyEnd + 1, valueSize);
        if (QLatin1StringView(key).compare(QLatin1StringView("album"), Qt::CaseInsensitive) == 0)
            return QString::fromUtf8(value);
        items = items.sliced(keyEnd + 1 + valueSize);
    }
    return {};
}

QString albumTagOf(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    qsizetype end = file.size();
    if (end >= Id3v1Size && file.seek(end - Id3v1Size) && file.read(3) == QByteArrayView("TAG"))
        end -= Id3v1Size;
    if (end < FooterSize || !file.seek(end - FooterSize))
        return {};
    const qsizetype size = itemsSize(file.read(FooterSize));
    if (size < 0 || size > MaxTagSize || size > end - FooterSize ||
        !file.seek(end - FooterSize - size))
        return {};
    return albumTag(file.read(size + FooterSize));
}
