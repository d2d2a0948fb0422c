/*
 * Builds the log lines for carried tags: a summary, its details, and what was left behind. Summary
 * and details both take their fields from one helper that depends on the target, so the counts and
 * keys are those of the output and not of the source.
 */
#include "TagReport.h"

#include "ApeKeys.h"
#include "PictureTypes.h"

#include <QCoreApplication>

namespace {

QString tr(const char *text) {
    return QCoreApplication::translate("TagReport", text);
}

QList<TagField> writtenFields(const CarriedTags &tags, TagTarget target) {
    // For WavPack, a track number and its count become one item and are counted once.
    return target == TagTarget::WavPack ? toApeItems(tags.fields) : tags.fields;
}

} // namespace

QString carriedSummary(const CarriedTags &tags, TagTarget target) {
    const qsizetype fields = writtenFields(tags, target).size();
    if (tags.cueSheet.isEmpty())
        return tr("タグ %1 項目、画像 %2 枚を引き継ぎました").arg(fields).arg(tags.pictures.size());
    return tr("タグ %1 項目、画像 %2 枚、キューシートを引き継ぎました")
        .arg(fields)
        .arg(tags.pictures.size());
}

QStringList carriedDetails(const CarriedTags &tags, TagTarget target) {
    QStringList lines;
    for (const TagField &field : writtenFields(tags, target))
        lines << tr("タグ %1: 値 %2 個").arg(field.key).arg(field.values.size());
    for (const TagPicture &picture : tags.pictures) {
        // APEv2 names its pictures by key; for a FLAC only the type number is shown.
        const QString name = target == TagTarget::WavPack ? apePictureKey(picture.type)
                                                          : tr("種類 %1").arg(picture.type);
        lines << tr("画像 %1: %2、%3 バイト").arg(name, picture.mimeType).arg(picture.data.size());
        // Each picture's data is measured alone, not the tag as a whole; exactly 1048576 bytes
        // brings no note yet.
        if (target == TagTarget::WavPack && picture.data.size() > WavPackToolTagLimit)
            lines << tr("画像 %1 は WavPack のツールが書くタグの上限 1 MB を超えます。"
                        "Sorvane が書きましたが、読めない機器もあります")
                         .arg(name);
    }
    if (!tags.cueSheet.isEmpty())
        lines << tr("キューシート: %1 行").arg(tags.cueSheet.count(QLatin1Char('\n')) + 1);
    return lines;
}

QStringList notCarriedLines(const CarriedTags &tags) {
    QStringList lines;
    for (const QString &what : tags.notCarried)
        lines << tr("引き継げませんでした: %1").arg(what);
    return lines;
}
