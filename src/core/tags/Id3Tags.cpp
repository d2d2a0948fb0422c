/*
 * Appends the content of one ID3v2 tag to a CarriedTags, keeping what is already there. Text goes
 * through TagLib's property map, pictures are read from their frames, and frames the map cannot
 * express are noted as not carried.
 */
#include "Id3Tags.h"

#include "TagLibModel.h"

#include <QCoreApplication>

#include <taglib/attachedpictureframe.h>
#include <taglib/id3v2tag.h>

namespace {

QString tr(const char *text) {
    return QCoreApplication::translate("Id3Tags", text);
}

const char pictureFrameId[] = "APIC";

} // namespace

void addId3v2Tag(const TagLib::ID3v2::Tag &tag, CarriedTags &tags) {
    const TagLib::PropertyMap properties = tag.properties();
    tags.fields << fieldsOf(properties);
    for (const TagLib::String &frame : properties.unsupportedData()) {
        // The property map lists picture frames as unsupported too; they are read below, so
        // reporting them here would be wrong.
        if (!frame.startsWith(TagLib::String(pictureFrameId)))
            tags.notCarried << tr("ID3v2 のフレーム %1").arg(fromTagLib(frame));
    }
    const auto frames = tag.frameListMap().find(TagLib::ByteVector(pictureFrameId));
    if (frames == tag.frameListMap().end())
        return;
    for (const TagLib::ID3v2::Frame *frame : frames->second) {
        // A frame under this id need not have been parsed as a picture.
        const auto *picture = dynamic_cast<const TagLib::ID3v2::AttachedPictureFrame *>(frame);
        if (!picture)
            continue;
        tags.pictures << TagPicture{
            .type = int(picture->type()),
            .mimeType = fromTagLib(picture->mimeType()),
            .description = fromTagLib(picture->description()),
            .data = fromTagLib(picture->picture()),
        };
    }
}
