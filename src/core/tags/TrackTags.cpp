#include "AlbumImage.h"

#include <QSet>

namespace {

// The image's own fields that hold for each of its tracks. A list of those that do rather than
// of those that do not: any other key may speak of one track (TITLE, ARTIST, LYRICS, ISRC…) or
// of the image's samples as a whole (REPLAYGAIN_*, AccurateRip's sums, a ripper's log), which
// would be wrong on every track. COMMENT is left out for the same reason: rippers keep their
// notes on the image there; the sheet's REM COMMENT is the album's.
bool speaksOfTheAlbum(const QString &key) {
    static const QSet<QString> keys = {
        QStringLiteral("ALBUM"),
        QStringLiteral("ALBUMSORT"),
        QStringLiteral("ALBUMARTIST"),
        QStringLiteral("ALBUMARTISTSORT"),
        QStringLiteral("ORIGINALALBUM"),
        QStringLiteral("DATE"),
        QStringLiteral("ORIGINALDATE"),
        QStringLiteral("RELEASEDATE"),
        QStringLiteral("GENRE"),
        QStringLiteral("LABEL"),
        QStringLiteral("COPYRIGHT"),
        QStringLiteral("DISCNUMBER"),
        QStringLiteral("DISCTOTAL"),
        QStringLiteral("TOTALDISCS"),
        QStringLiteral("DISCSUBTITLE"),
        QStringLiteral("CATALOGNUMBER"),
        QStringLiteral("BARCODE"),
        QStringLiteral("ASIN"),
        QStringLiteral("MEDIA"),
        QStringLiteral("COMPILATION"),
        QStringLiteral("RELEASECOUNTRY"),
        QStringLiteral("RELEASESTATUS"),
        QStringLiteral("RELEASETYPE"),
        QStringLiteral("MUSICBRAINZ_ALBUMID"),
        QStringLiteral("MUSICBRAINZ_ALBUMARTISTID"),
        QStringLiteral("MUSICBRAINZ_RELEASEGROUPID"),
        QStringLiteral("MUSICBRAINZ_DISCID"),
    };
    return keys.contains(key);
}

QString firstOf(const QString &own, const QString &album) {
    return own.isEmpty() ? album : own;
}

} // namespace

CarriedTags trackTags(const CueSheet &sheet, int trackIndex, const CarriedTags &imageTags) {
    const CueTrack &track = sheet.tracks.at(trackIndex);
    // Numbers and their counts under the common names, which the APEv2 tag keeps as "n/total".
    const QString disc = sheet.disc ? QString::number(*sheet.disc) : QString();
    const QString discs = sheet.disc && sheet.totalDiscs ? QString::number(*sheet.totalDiscs)
                                                         : QString();
    const QList<TagField> fromSheet = {
        {QStringLiteral("TITLE"), {track.title}},
        {QStringLiteral("ARTIST"), {firstOf(track.performer, sheet.performer)}},
        {QStringLiteral("COMPOSER"), {firstOf(track.songwriter, sheet.songwriter)}},
        {QStringLiteral("TRACKNUMBER"), {QString::number(track.number)}},
        {QStringLiteral("TRACKTOTAL"), {QString::number(sheet.tracks.size())}},
        {QStringLiteral("ISRC"), {track.isrc}},
        {QStringLiteral("ALBUM"), {sheet.title}},
        {QStringLiteral("ALBUMARTIST"), {sheet.performer}},
        {QStringLiteral("DATE"), {sheet.date}},
        {QStringLiteral("GENRE"), {sheet.genre}},
        {QStringLiteral("COMMENT"), {sheet.comment}},
        {QStringLiteral("DISCNUMBER"), {disc}},
        {QStringLiteral("DISCTOTAL"), {discs}},
    };

    CarriedTags tags;
    QSet<QString> given;
    for (const TagField &field : fromSheet) {
        if (field.values.first().isEmpty())
            continue;
        tags.fields.append(field);
        given.insert(field.key);
    }
    for (const TagField &field : imageTags.fields)
        if (speaksOfTheAlbum(field.key) && !given.contains(field.key))
            tags.fields.append(field);
    tags.pictures = imageTags.pictures;
    tags.notCarried = imageTags.notCarried;
    return tags;
}
