/*
 * Writes carried tags into an audio file through TagLib, then opens the file again and compares
 * what is stored with what was meant. A FLAC takes the fields as they are, while a WavPack file
 * takes them as APEv2 items, prepared once as a list that both the writing and the check go by.
 * For WavPack the order of the items is set in a second step after saving. Success is reported
 * only when both the writing and the comparison went well.
 */
#include "TagWriting.h"

#include "ApeItemOrder.h"
#include "ApeKeys.h"
#include "PictureGeometry.h"
#include "PictureTypes.h"
#include "TagLibModel.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <taglib/apetag.h>
#include <taglib/flacfile.h>
#include <taglib/flacpicture.h>
#include <taglib/wavpackfile.h>
#include <taglib/xiphcomment.h>

#include <filesystem>

namespace {

QString tr(const char *text) {
    return QCoreApplication::translate("TagWriting", text);
}

const QString apeCueSheetKey = QStringLiteral("Cuesheet");
const QString flacCueSheetKey = QStringLiteral("CUESHEET");

// APEv2 keeps a picture after a name and a NUL byte.
QByteArray apePictureValue(const TagPicture &picture) {
    return apePictureName(picture.description, picture.data, picture.mimeType).toUtf8() + '\0' +
           picture.data;
}

TagLib::StringList stringList(const QStringList &values) {
    TagLib::StringList list;
    for (const QString &value : values)
        list.append(toTagLib(value));
    return list;
}

// What the APEv2 tag is to hold: text items, and binary ones for the pictures, in the order of
// the source.
struct ApeItems {
    QList<TagField> text;
    QList<std::pair<QString, QByteArray>> binary;

    // Text keys first, then pictures; this is the order the file is given and later checked
    // against.
    QStringList keys() const {
        QStringList keys;
        for (const TagField &item : text)
            keys << item.key;
        for (const auto &[key, value] : binary)
            keys << key;
        return keys;
    }
};

ApeItems apeItems(const CarriedTags &tags) {
    ApeItems items{toApeItems(tags.fields), {}};
    // The sheet comes after the fields and, as a text item, before the pictures.
    if (!tags.cueSheet.isEmpty())
        items.text.append({apeCueSheetKey, {tags.cueSheet}});
    for (const TagPicture &picture : tags.pictures)
        items.binary.append({apePictureKey(picture.type), apePictureValue(picture)});
    return items;
}

bool writeWavPack(const QString &path, const ApeItems &items) {
    {
        // The block closes TagLib's file before orderApeItems works on the same path. The order
        // has to come after the saving, since TagLib keeps the items in a map sorted by key and
        // not in the order they were set.
        const auto fileName = tagLibPath(path);
        TagLib::WavPack::File file(fileName.c_str(), false);
        if (!file.isValid())
            return false;
        // Creates the tag if there is none. setItem replaces an item of the same key and leaves
        // the others alone.
        TagLib::APE::Tag *tag = file.APETag(true);
        for (const TagField &item : items.text)
            tag->setItem(toTagLib(item.key),
                         TagLib::APE::Item(toTagLib(item.key), stringList(item.values)));
        for (const auto &[key, value] : items.binary)
            tag->setItem(toTagLib(key), TagLib::APE::Item(toTagLib(key), toTagLib(value), true));
        if (!file.save())
            return false;
    }
    return orderApeItems(path, items.keys());
}

// Our items in our order, whatever the file held besides.
bool inOrder(const QStringList &stored, const QStringList &keys) {
    // Stored Encoder, Title, Album against the keys Title, Album leaves TITLE, ALBUM on both sides
    // and passes; Album before Title does not. Both sides are raised to upper case, as APEv2 keys
    // differ by more than case.
    QStringList ours;
    for (const QString &key : stored) {
        if (keys.contains(key, Qt::CaseInsensitive))
            ours << key.toUpper();
    }
    QStringList expected;
    for (const QString &key : keys)
        expected << key.toUpper();
    return ours == expected;
}

bool wavPackHolds(const QString &path, const ApeItems &items) {
    // The order is read from the file directly, because TagLib's map below cannot show it.
    if (!inOrder(apeItemOrder(path), items.keys()))
        return false;
    const auto fileName = tagLibPath(path);
    TagLib::WavPack::File file(fileName.c_str(), false);
    if (!file.isValid() || !file.hasAPETag())
        return false;
    const TagLib::APE::ItemListMap &stored = file.APETag()->itemListMap();
    for (const TagField &item : items.text) {
        // The map is keyed in upper case, so a key in its written form would not be found.
        const auto found = stored.find(toTagLib(item.key).upper());
        if (found == stored.end() || found->second.values() != stringList(item.values))
            return false;
    }
    for (const auto &[key, value] : items.binary) {
        const auto found = stored.find(toTagLib(key).upper());
        if (found == stored.end() || fromTagLib(found->second.binaryData()) != value)
            return false;
    }
    return true;
}

// Used by both the writing and the check, so that the cue sheet is compared like any other field.
QList<TagField> flacFields(const CarriedTags &tags) {
    QList<TagField> fields = tags.fields;
    if (!tags.cueSheet.isEmpty())
        fields.append({flacCueSheetKey, {tags.cueSheet}});
    return fields;
}

bool writeFlac(const std::filesystem::path &path, const CarriedTags &tags) {
    TagLib::FLAC::File file(path.c_str(), false);
    if (!file.isValid())
        return false;
    TagLib::Ogg::XiphComment *comment = file.xiphComment(true);
    for (const TagField &field : flacFields(tags)) {
        // Old values go once per field, before the loop; with false, addField then adds to the
        // values instead of replacing them, so an ARTIST of two values keeps both. Each key should
        // come once in the fields, as a later one of the same key would remove the earlier.
        comment->removeFields(toTagLib(field.key));
        for (const QString &value : field.values)
            comment->addField(toTagLib(field.key), toTagLib(value), false);
    }
    for (const TagPicture &source : tags.pictures) {
        // Not deleted here: addPicture hands the picture over to the file, which frees it.
        auto *picture = new TagLib::FLAC::Picture;
        picture->setType(TagLib::FLAC::Picture::Type(source.type));
        picture->setMimeType(toTagLib(source.mimeType));
        picture->setDescription(toTagLib(source.description));
        // Size, depth and colours are worked out from the image data, as the PICTURE block states
        // them beside it.
        const PictureGeometry geometry = pictureGeometry(source.data);
        picture->setWidth(int(geometry.width));
        picture->setHeight(int(geometry.height));
        picture->setColorDepth(int(geometry.depth));
        picture->setNumColors(int(geometry.colors));
        picture->setData(toTagLib(source.data));
        file.addPicture(picture);
    }
    return file.save();
}

bool flacHolds(const std::filesystem::path &path, const CarriedTags &tags) {
    TagLib::FLAC::File file(path.c_str(), false);
    if (!file.isValid() || !file.hasXiphComment())
        return false;
    const TagLib::Ogg::FieldListMap &stored = file.xiphComment()->fieldListMap();
    for (const TagField &field : flacFields(tags)) {
        const auto found = stored.find(toTagLib(field.key).upper());
        if (found == stored.end() || found->second != stringList(field.values))
            return false;
    }
    // With one picture there before and two added, three are stored and sliced(1) gives our two.
    // The size is compared first because sliced takes no negative position.
    QList<TagPicture> pictures;
    for (const TagLib::FLAC::Picture *picture : file.pictureList())
        pictures << TagPicture{.type = int(picture->type()),
                               .mimeType = fromTagLib(picture->mimeType()),
                               .description = fromTagLib(picture->description()),
                               .data = fromTagLib(picture->data())};
    // Ours in our order, after any the output held.
    return pictures.size() >= tags.pictures.size() &&
           pictures.sliced(pictures.size() - tags.pictures.size()) == tags.pictures;
}

} // namespace

// Any suffix but flac, in whatever case, is handled as WavPack. A failed writing returns at once,
// without the comparison.
QString writeCarriedTags(const QString &path, const CarriedTags &tags) {
    const bool flac =
        QFileInfo(path).suffix().compare(QLatin1String("flac"), Qt::CaseInsensitive) == 0;
    const std::filesystem::path file = tagLibPath(path);
    if (flac ? !writeFlac(file, tags) : !writeWavPack(path, apeItems(tags)))
        return tr("タグを書けません: %1").arg(path);
    if (flac ? !flacHolds(file, tags) : !wavPackHolds(path, apeItems(tags)))
        return tr("書いたタグを読み返すと一致しません: %1").arg(path);
    return {};
}
