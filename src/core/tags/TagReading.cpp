/*
 * Collects the fields, pictures and cue sheet of an audio file into one CarriedTags, with a reader
 * for each container picked by the file's extension. A problem a reader reports goes into
 * notCarried, and whatever else was read is still returned. WavPack's APEv2 items are put into the
 * order of the file and then turned into the common keys. After the reader, the channel mask is
 * dropped and, except for WavPack, a cue sheet beside the file replaces the one held in it.
 */
#include "TagReading.h"

#include "ApeItemOrder.h"
#include "ApeKeys.h"
#include "CueSheetText.h"
#include "FlacCueSheet.h"
#include "Id3Tags.h"
#include "PictureTypes.h"
#include "TagLibModel.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <taglib/aifffile.h>
#include <taglib/apetag.h>
#include <taglib/flacfile.h>
#include <taglib/id3v2header.h>
#include <taglib/infotag.h>
#include <taglib/mpegfile.h>
#include <taglib/tbytevectorstream.h>
#include <taglib/wavfile.h>
#include <taglib/wavpackfile.h>
#include <taglib/xiphcomment.h>

namespace {

QString tr(const char *text) {
    return QCoreApplication::translate("TagReading", text);
}

const TagLib::String cueSheetKey("CUESHEET");
// flac writes the channel layout of a WAVE_FORMAT_EXTENSIBLE source as a tag of its own, and
// again from the WAV it is given on the way back; WavPack keeps the layout in its own header.
const QLatin1String flacChannelMaskKey("WAVEFORMATEXTENSIBLE_CHANNEL_MASK");

// An ID3v2 tag whose header is none TagLib reads (versions 2.2 to 2.4): a chunk or trailer that
// holds something else, which TagLib takes for a header all the same.
bool unreadable(const TagLib::ID3v2::Tag *tag) {
    // A null tag counts as version 0 and so as unreadable; 2, 3 and 4 pass.
    const uint version = tag ? tag->header()->majorVersion() : 0;
    return version < 2 || version > 4;
}

CarriedTags flacTags(const QString &path) {
    CarriedTags tags;
    // Kept in a variable because c_str() points into it; the false below spares TagLib reading the
    // audio properties.
    const auto fileName = tagLibPath(path);
    TagLib::FLAC::File file(fileName.c_str(), false);
    if (!file.isValid()) {
        tags.notCarried << tr("FLAC のメタデータを読めません");
        return tags;
    }
    if (file.hasXiphComment()) {
        TagLib::PropertyMap properties = file.xiphComment()->properties();
        // Taken out of the properties before they become fields, so that the sheet is not carried
        // twice. Several CUESHEET values are joined with line ends into one text.
        if (properties.contains(cueSheetKey)) {
            tags.cueSheet = fromTagLib(properties[cueSheetKey].toString(TagLib::String("\n")));
            properties.erase(cueSheetKey);
        }
        tags.fields = fieldsOf(properties);
    }
    for (const TagLib::FLAC::Picture *picture : file.pictureList()) {
        tags.pictures << TagPicture{
            .type = int(picture->type()),
            .mimeType = fromTagLib(picture->mimeType()),
            .description = fromTagLib(picture->description()),
            .data = fromTagLib(picture->data()),
        };
    }
    if (tags.cueSheet.isEmpty())
        tags.cueSheet = flacCueSheetBlock(path).value_or(QString());
    return tags;
}

CarriedTags wavTags(const QString &path) {
    CarriedTags tags;
    const auto fileName = tagLibPath(path);
    TagLib::RIFF::WAV::File file(fileName.c_str(), false);
    if (!file.isValid())
        return tags; // wavpack says what is wrong with the file
    if (file.hasID3v2Tag()) {
        if (unreadable(file.ID3v2Tag()))
            tags.notCarried << tr("ID3 チャンクを読めません");
        else
            addId3v2Tag(*file.ID3v2Tag(), tags);
    }
    // The INFO chunk steps in whenever ID3v2 gave no fields: when there is no such tag, when it
    // was unreadable, or when it held only pictures.
    if (tags.fields.isEmpty() && file.hasInfoTag())
        tags.fields = fieldsOf(file.InfoTag()->properties());
    return tags;
}

CarriedTags aiffTags(const QString &path) {
    CarriedTags tags;
    const auto fileName = tagLibPath(path);
    TagLib::RIFF::AIFF::File file(fileName.c_str(), false);
    if (!file.isValid() || !file.hasID3v2Tag())
        return tags;
    if (unreadable(file.tag()))
        tags.notCarried << tr("ID3 チャンクを読めません");
    else
        addId3v2Tag(*file.tag(), tags);
    return tags;
}

// TagLib reads no DSF; its header says where the ID3v2 tag sits, which TagLib then reads as the
// only content of an MPEG stream.
CarriedTags dsfTags(const QString &path) {
    constexpr int HeaderSize = 28;
    constexpr int MetadataPointerAt = 20;
    CarriedTags tags;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return tags;
    const QByteArray header = file.read(HeaderSize);
    if (header.size() < HeaderSize || !header.startsWith("DSD "))
        return tags;
    // The pointer is eight little-endian bytes, 20 to 27, the last of the 28 read; 0 means there
    // is no tag.
    const quint64 offset = qFromLittleEndian<quint64>(header.constData() + MetadataPointerAt);
    if (offset == 0)
        return tags;
    // Compared unsigned, so that a huge pointer is caught before the cast to qint64 could make it
    // negative. In a file of 1000 bytes, 999 is the last offset taken.
    if (offset >= quint64(file.size()) || !file.seek(qint64(offset))) {
        tags.notCarried << tr("DSF の ID3v2 タグを読めません");
        return tags;
    }
    // The stream must outlive the MPEG file reading from it, so it is declared first.
    TagLib::ByteVectorStream stream(toTagLib(file.readAll()));
    TagLib::MPEG::File id3(&stream, TagLib::ID3v2::FrameFactory::instance(), false);
    if (!id3.hasID3v2Tag() || unreadable(id3.ID3v2Tag()))
        tags.notCarried << tr("DSF の ID3v2 タグを読めません");
    else
        addId3v2Tag(*id3.ID3v2Tag(), tags);
    return tags;
}

// The items of an APEv2 tag in the order of its file, which TagLib does not keep.
QList<const TagLib::APE::Item *> inFileOrder(const TagLib::APE::ItemListMap &items,
                                             const QStringList &order) {
    // These pointers lead into the map itself, so they hold only while the file that owns it is
    // open and its tag unchanged.
    QList<const TagLib::APE::Item *> ordered;
    for (const QString &key : order) {
        // TagLib keys the map in upper case, so the key is raised before the lookup. Two keys that
        // differ only in case find the same item, which is listed once.
        const auto found = items.find(toTagLib(key).upper());
        if (found != items.end() && !ordered.contains(&found->second))
            ordered << &found->second;
    }
    // Items the order does not name follow in the map's own order, so that none is lost.
    for (const auto &[key, item] : items) {
        if (!ordered.contains(&item))
            ordered << &item;
    }
    return ordered;
}

CarriedTags wavPackTags(const QString &path) {
    CarriedTags tags;
    const QStringList order = apeItemOrder(path);
    const auto fileName = tagLibPath(path);
    TagLib::WavPack::File file(fileName.c_str(), false);
    if (!file.isValid() || !file.hasAPETag())
        return tags;
    QList<TagField> items;
    for (const TagLib::APE::Item *item : inFileOrder(file.APETag()->itemListMap(), order)) {
        const QString name = fromTagLib(item->key());
        if (item->type() == TagLib::APE::Item::Binary) {
            const std::optional<int> type = pictureTypeOfApeKey(name);
            const QByteArray value = fromTagLib(item->binaryData());
            // A picture's value is a name, a NUL and the image: after "cover.jpg" the NUL is at 9
            // and the image starts at 10. Without a NUL, or under a key of no known picture type,
            // the item is reported and skipped.
            const qsizetype nul = value.indexOf('\0');
            if (!type || nul < 0) {
                tags.notCarried << tr("APEv2 のバイナリ項目 %1").arg(name);
                continue;
            }
            const QByteArray data = value.mid(nul + 1);
            tags.pictures << TagPicture{.type = *type,
                                        .mimeType = pictureMimeType(data),
                                        .description = descriptionOfApePictureName(
                                            QString::fromUtf8(value.left(nul)), data),
                                        .data = data};
        } else if (name.compare(QLatin1String("Cuesheet"), Qt::CaseInsensitive) == 0) {
            tags.cueSheet = fromTagLib(item->values().toString(TagLib::String("\n")));
        } else if (item->type() == TagLib::APE::Item::Text) {
            TagField field{name, {}};
            for (const TagLib::String &value : item->values())
                field.values << fromTagLib(value);
            items << field;
        }
    }
    tags.fields = fromApeItems(items);
    return tags;
}

} // namespace

CarriedTags readCarriedTags(const QString &path) {
    const QString extension = QFileInfo(path).suffix().toLower();
    CarriedTags tags;
    if (extension == QLatin1String("flac"))
        tags = flacTags(path);
    else if (extension == QLatin1String("wav"))
        tags = wavTags(path);
    else if (extension == QLatin1String("aif") || extension == QLatin1String("aiff"))
        tags = aiffTags(path);
    else if (extension == QLatin1String("dsf"))
        tags = dsfTags(path);
    else if (extension == QLatin1String("wv"))
        tags = wavPackTags(path);
    tags.fields.removeIf([](const TagField &field) { return field.key == flacChannelMaskKey; });
    if (extension == QLatin1String("wv"))
        return tags;
    const CueSheetReading beside = readCueSheetBeside(path);
    // A sheet found beside the file wins over the embedded one, and its encoding goes with it. If
    // there was only a problem, the embedded sheet stays and the problem is listed.
    if (beside.text) {
        tags.cueSheet = *beside.text;
        tags.cueSheetEncoding = beside.encoding;
    } else if (!beside.problem.isEmpty()) {
        tags.notCarried << beside.problem;
    }
    return tags;
}

QString albumOfWavPack(const QString &path) {
    // value(0) of an empty list is an empty string, so a file without a readable tag simply names
    // no album.
    return wavPackTags(path).values(QStringLiteral("ALBUM")).value(0);
}
