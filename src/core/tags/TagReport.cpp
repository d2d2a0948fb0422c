/*
 * Turns a CarriedTags into log lines: a one-line summary, a detail list and the list of what was
 * left behind. Summary and details take their fields through the same conversion for the target,
 * so their counts agree and show the keys the output holds, not those of the source.
 */
#include "TagReport.h"

#include "ApeKeys.h"
#include "PictureTypes.h"

#include <QCoreApplication>

namespace {

// The count replaces %n and picks the plural form; -1 leaves %n alone.
QString tr(const char *text, const char *disambiguation = nullptr, int count = -1) {
    return QCoreApplication::translate("TagReport", text, disambiguation, count);
}

// Lines with a line end each, and a last one without.
qsizetype lineCount(const QString &text) {
    // "a\nb" has one line end and counts 2; "a\nb\n" has two and also counts 2. An empty text
    // would count 1, so the caller leaves before that.
    return text.count(QLatin1Char('\n')) + (text.endsWith(QLatin1Char('\n')) ? 0 : 1);
}

QList<TagField> writtenFields(const CarriedTags &tags, TagTarget target) {
    return target == TagTarget::WavPack ? toApeItems(tags.fields) : tags.fields;
}

} // namespace

QString carriedSummary(const CarriedTags &tags, TagTarget target) {
    // A text counts one thing in its plural forms; the counts are put together after.
    const QString fields = tr("タグ %n 項目", nullptr, int(writtenFields(tags, target).size()));
    const QString pictures = tr("画像 %n 枚", nullptr, int(tags.pictures.size()));
    if (tags.cueSheet.isEmpty())
        return tr("%1、%2を引き継ぎました").arg(fields, pictures);
    return tr("%1、%2、キューシートを引き継ぎました").arg(fields, pictures);
}

QStringList carriedDetails(const CarriedTags &tags, TagTarget target) {
    QStringList lines;
    for (const TagField &field : writtenFields(tags, target))
        lines << tr("タグ %1: 値 %n 個", nullptr, int(field.values.size())).arg(field.key);
    for (const TagPicture &picture : tags.pictures) {
        const QString name = target == TagTarget::WavPack ? apePictureKey(picture.type)
                                                          : tr("種類 %1").arg(picture.type);
        // %n is filled during translation, the numbered places after it; one arg call for both
        // keeps a % in the name from being taken for a place.
        lines << tr("画像 %1: %2、%n バイト", nullptr, int(picture.data.size()))
                     .arg(name, picture.mimeType);
        // A picture of exactly 1048576 bytes gets no warning; one byte more does.
        if (target == TagTarget::WavPack && picture.data.size() > WavPackToolTagLimit)
            lines << tr("画像 %1 は WavPack のツールが書くタグの上限 1 MB を超えます。"
                        "Sorvane が書きましたが、読めない機器もあります")
                         .arg(name);
    }
    if (tags.cueSheet.isEmpty())
        return lines;
    const int cueLines = int(lineCount(tags.cueSheet));
    lines << (tags.cueSheetEncoding.isEmpty()
                  ? tr("キューシート: %n 行", nullptr, cueLines)
                  : tr("キューシート: %n 行、%1 から変換", nullptr, cueLines)
                        .arg(tags.cueSheetEncoding));
    return lines;
}

QStringList notCarriedLines(const CarriedTags &tags) {
    QStringList lines;
    for (const QString &what : tags.notCarried)
        lines << tr("引き継げませんでした: %1").arg(what);
    return lines;
}
