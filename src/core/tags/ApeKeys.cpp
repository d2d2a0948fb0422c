/*
 * Translates tag fields between the common keys and the names APEv2 items carry. Writing first
 * folds a total into its number's value and then renames the keys; reading renames first and then
 * splits the value, because both steps look for the common names. The same two tables serve both
 * directions, so a changed entry affects reading and writing alike.
 */
#include "ApeKeys.h"

#include <algorithm>

namespace {

struct KeyPair {
    QLatin1String common;
    QLatin1String ape;
};

// TagLib's APEv2 key conversions, and the common keys players show with a capital.
const KeyPair keyPairs[] = {
    {QLatin1String("TRACKNUMBER"), QLatin1String("Track")},
    {QLatin1String("DISCNUMBER"), QLatin1String("Disc")},
    {QLatin1String("DATE"), QLatin1String("Year")},
    {QLatin1String("ALBUMARTIST"), QLatin1String("Album Artist")},
    {QLatin1String("REMIXER"), QLatin1String("MixArtist")},
    {QLatin1String("TITLE"), QLatin1String("Title")},
    {QLatin1String("ARTIST"), QLatin1String("Artist")},
    {QLatin1String("ALBUM"), QLatin1String("Album")},
    {QLatin1String("GENRE"), QLatin1String("Genre")},
    {QLatin1String("COMMENT"), QLatin1String("Comment")},
    {QLatin1String("COMPOSER"), QLatin1String("Composer")},
    {QLatin1String("CONDUCTOR"), QLatin1String("Conductor")},
    {QLatin1String("LYRICIST"), QLatin1String("Lyricist")},
    {QLatin1String("LYRICS"), QLatin1String("Lyrics")},
    {QLatin1String("COPYRIGHT"), QLatin1String("Copyright")},
    {QLatin1String("PUBLISHER"), QLatin1String("Publisher")},
    {QLatin1String("LANGUAGE"), QLatin1String("Language")},
};

// A number and the count it is out of, kept in one APEv2 item.
struct CountedKey {
    QLatin1String number;
    // Joining tries the names in this order, so a joined TOTALTRACKS is read back as TRACKTOTAL.
    QStringList totals; // the first is the one written back
};

const CountedKey countedKeys[] = {
    {QLatin1String("TRACKNUMBER"), {QStringLiteral("TRACKTOTAL"), QStringLiteral("TOTALTRACKS")}},
    {QLatin1String("DISCNUMBER"), {QStringLiteral("DISCTOTAL"), QStringLiteral("TOTALDISCS")}},
};

// The match is case-sensitive, and an unlisted key passes through unchanged.
QString apeKey(const QString &common) {
    for (const KeyPair &pair : keyPairs) {
        if (pair.common == common)
            return pair.ape;
    }
    return common;
}

// Case is ignored, so "year" and "YEAR" both become DATE; an unlisted "Mood" becomes "MOOD".
QString commonKey(const QString &ape) {
    for (const KeyPair &pair : keyPairs) {
        if (ape.compare(pair.ape, Qt::CaseInsensitive) == 0)
            return pair.common;
    }
    return ape.toUpper();
}

QList<TagField>::iterator findKey(QList<TagField> &fields, const QString &key) {
    return std::find_if(fields.begin(), fields.end(),
                        [&key](const TagField &f) { return f.key == key; });
}

} // namespace

QList<TagField> toApeItems(const QList<TagField> &fields) {
    QList<TagField> joined = fields;
    for (const CountedKey &counted : countedKeys) {
        const auto number = findKey(joined, counted.number);
        // A number with several values, or with a slash already in it, stays as it is, and its
        // total remains a separate item.
        if (number == joined.end() || number->values.size() != 1 ||
            number->values.first().contains(QLatin1Char('/')))
            continue;
        for (const QString &totalKey : counted.totals) {
            const auto total = findKey(joined, totalKey);
            if (total == joined.end() || total->values.size() != 1)
                continue;
            number->values.first() += QLatin1Char('/') + total->values.first();
            // Here 3 and 12 have become "3/12". Erasing can invalidate number, so the loop must
            // end now; a second total field keeps its own item.
            joined.erase(total);
            break;
        }
    }
    QList<TagField> items;
    for (const TagField &field : joined)
        items.append({apeKey(field.key), field.values});
    return items;
}

QList<TagField> fromApeItems(const QList<TagField> &items) {
    QList<TagField> fields;
    for (const TagField &item : items) {
        TagField field{commonKey(item.key), item.values};
        fields.append(field);
        for (const CountedKey &counted : countedKeys) {
            if (field.key != counted.number || field.values.size() != 1)
                continue;
            const QString value = field.values.first();
            const qsizetype slash = value.indexOf(QLatin1Char('/'));
            if (slash < 0)
                continue;
            // last() is the number field only until the total is appended, so this comes first.
            // "3/12" becomes TRACKNUMBER 3 and TRACKTOTAL 12; "3/" gives an empty total.
            fields.last().values = QStringList{value.left(slash)};
            fields.append({counted.totals.first(), {value.mid(slash + 1)}});
        }
    }
    return fields;
}
