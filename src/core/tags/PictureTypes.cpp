/*
 * Maps picture types to APEv2 item keys and descriptions to the names kept in those items, in both
 * directions. Two tables drive it: typeNames, where the position is the type number, and magics,
 * which ties a picture's first bytes to its MIME type and extension. Each reverse function relies
 * on its counterpart's spelling, so the two of a pair must change together.
 */
#include "PictureTypes.h"

#include <QByteArray>

#include <iterator>

namespace {

// In the order of their type numbers, as FLAC's and ID3v2's list has them.
const char *const typeNames[] = {
    "Other",
    "Png Icon",
    "Icon",
    "Front",
    "Back",
    "Leaflet",
    "Media",
    "Lead Artist",
    "Artist",
    "Conductor",
    "Band",
    "Composer",
    "Lyricist",
    "Recording Location",
    "During Recording",
    "During Performance",
    "Video Capture",
    "Fish",
    "Illustration",
    "Band Logotype",
    "Publisher Logotype",
};

const QLatin1String prefix("Cover Art (");

struct Magic {
    QByteArray start;
    QLatin1String mimeType;
    QLatin1String extension;
};

// No start here is the beginning of another, so the order of the entries does not matter.
const Magic magics[] = {
    {QByteArray("\xff\xd8\xff"), QLatin1String("image/jpeg"), QLatin1String(".jpg")},
    {QByteArray("\x89PNG"), QLatin1String("image/png"), QLatin1String(".png")},
    {QByteArray("GIF8"), QLatin1String("image/gif"), QLatin1String(".gif")},
    {QByteArray("BM"), QLatin1String("image/bmp"), QLatin1String(".bmp")},
};

// The name players give a picture that has none.
const QLatin1String noDescription("cover");

// The data wins over the stated type: PNG bytes labelled "image/jpeg" give ".png". The MIME type
// counts only where the bytes are unknown, and must match exactly.
QString pictureExtension(const QByteArray &data, const QString &mimeType) {
    for (const Magic &magic : magics) {
        if (data.startsWith(magic.start))
            return magic.extension;
    }
    for (const Magic &magic : magics) {
        if (magic.mimeType == mimeType)
            return magic.extension;
    }
    return QStringLiteral(".bin");
}

} // namespace

QString apePictureKey(int type) {
    // A number outside the list, such as 21 or -1, becomes type 0, "Other".
    const int known = type >= 0 && type < int(std::size(typeNames)) ? type : 0;
    return prefix + QLatin1String(typeNames[known]) + QLatin1Char(')');
}

std::optional<int> pictureTypeOfApeKey(const QString &key) {
    for (int type = 0; type < int(std::size(typeNames)); ++type) {
        // Compares with the very keys apePictureKey builds, in any case: "cover art (front)" gives
        // 3.
        if (key.compare(apePictureKey(type), Qt::CaseInsensitive) == 0)
            return type;
    }
    return std::nullopt;
}

QString pictureMimeType(const QByteArray &data) {
    for (const Magic &magic : magics) {
        if (data.startsWith(magic.start))
            return magic.mimeType;
    }
    return {};
}

QString apePictureName(const QString &description, const QByteArray &data,
                       const QString &mimeType) {
    return (description.isEmpty() ? noDescription : description) + pictureExtension(data, mimeType);
}

QString descriptionOfApePictureName(const QString &name, const QByteArray &data) {
    // No MIME type is at hand here, so the data alone decides; unknown bytes expect ".bin".
    const QString extension = pictureExtension(data, QString());
    if (!name.endsWith(extension, Qt::CaseInsensitive))
        return name;
    const QString description = name.chopped(extension.size());
    // The extension matched in any case, but this does not: "cover.JPG" comes back as none,
    // "Cover.jpg" as "Cover".
    return description == noDescription ? QString() : description;
}
