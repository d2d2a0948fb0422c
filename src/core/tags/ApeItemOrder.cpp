/*
 * Reads the raw items of the APEv2 tag at a file's end and can write them back in another order.
 * readItems finds the tag from its footer and splitItems cuts it into whole items, giving up on
 * sizes that do not add up. orderApeItems only permutes those items, so the block keeps its length
 * and is overwritten in place, with the footer and whatever follows left untouched.
 */
#include "ApeItemOrder.h"

#include "TagLibModel.h"

#include <QFile>
#include <QList>
#include <QtEndian>

#include <taglib/apefooter.h>

#include <algorithm>
#include <optional>

namespace {

constexpr qint64 Id3v1Size = 128;

// An item as the file holds it: the value's size and flags (32 bits each, little-endian), the key
// and a NUL byte, the value.
struct StoredItem {
    QString key;
    QByteArray bytes;
};

// The items of a tag and where they start in its file.
struct StoredItems {
    qint64 start = 0;
    QList<StoredItem> items;
};

// Each item begins where the one before ended: a 5-byte value under the key "Title" takes 8 + 5 +
// 1 + 5 = 19 bytes.
std::optional<QList<StoredItem>> splitItems(const QByteArray &bytes, unsigned count) {
    constexpr qsizetype SizeAndFlags = 8;
    QList<StoredItem> items;
    qsizetype at = 0;
    for (unsigned item = 0; item < count; ++item) {
        if (at + SizeAndFlags > bytes.size())
            return std::nullopt;
        const quint32 valueSize = qFromLittleEndian<quint32>(bytes.constData() + at);
        const qsizetype nul = bytes.indexOf('\0', at + SizeAndFlags);
        // The size is compared with the bytes left after the NUL, as unsigned 64-bit numbers, so a
        // huge value size can neither turn negative nor overflow a sum.
        if (nul < 0 || valueSize > quint64(bytes.size() - nul - 1))
            return std::nullopt;
        const qsizetype end = nul + 1 + qsizetype(valueSize);
        items.append({QString::fromUtf8(bytes.sliced(at + SizeAndFlags, nul - at - SizeAndFlags)),
                      bytes.sliced(at, end - at)});
        at = end;
    }
    // Bytes left over mean that the count and the size disagree; a rewrite from these items would
    // be shorter than the block it replaces.
    if (at != bytes.size())
        return std::nullopt;
    return items;
}

// The footer's place as TagLib looks for it, its sizes read by TagLib.
std::optional<StoredItems> readItems(QFile &file) {
    const qint64 footerSize = TagLib::APE::Footer::size();
    qint64 end = file.size();
    if (end >= Id3v1Size && file.seek(end - Id3v1Size) && file.read(3) == "TAG")
        end -= Id3v1Size;
    if (end < footerSize || !file.seek(end - footerSize))
        return std::nullopt;
    const QByteArray footerBytes = file.read(footerSize);
    if (!footerBytes.startsWith(fromTagLib(TagLib::APE::Footer::fileIdentifier())))
        return std::nullopt;
    const TagLib::APE::Footer footer(toTagLib(footerBytes));
    // The footer's tag size counts the items and the footer, not a header. In a 1000-byte file
    // with an ID3v1 tag, end is 872; a tag size of 132 with a 32-byte footer leaves 100 bytes of
    // items, starting at 740.
    const qint64 itemsSize = qint64(footer.tagSize()) - footerSize;
    const qint64 start = end - footerSize - itemsSize;
    if (itemsSize < 0 || start < 0 || !file.seek(start))
        return std::nullopt;
    const QByteArray bytes = file.read(itemsSize);
    if (bytes.size() != itemsSize)
        return std::nullopt;
    const std::optional<QList<StoredItem>> items = splitItems(bytes, footer.itemCount());
    if (!items)
        return std::nullopt;
    return StoredItems{start, *items};
}

} // namespace

QStringList apeItemOrder(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList keys;
    if (const std::optional<StoredItems> stored = readItems(file)) {
        for (const StoredItem &item : stored->items)
            keys << item.key;
    }
    return keys;
}

bool orderApeItems(const QString &path, const QStringList &keys) {
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    std::optional<StoredItems> stored = readItems(file);
    if (!stored)
        return false;
    QByteArray ordered;
    for (const QString &key : keys) {
        const auto item =
            std::find_if(stored->items.begin(), stored->items.end(), [&key](const StoredItem &i) {
                return i.key.compare(key, Qt::CaseInsensitive) == 0;
            });
        if (item == stored->items.end())
            continue;
        ordered += item->bytes;
        // Taken out once copied, so the loop below does not write it again, and a key listed twice
        // takes the next item of that name, if there is one.
        stored->items.erase(item);
    }
    for (const StoredItem &item : std::as_const(stored->items))
        ordered += item.bytes;
    // The flush brings out a write error still held back by the buffer, so that it counts in the
    // result.
    return file.seek(stored->start) && file.write(ordered) == ordered.size() && file.flush();
}
