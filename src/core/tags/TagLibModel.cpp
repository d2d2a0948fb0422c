/*
 * Converts text, bytes, property maps and paths from Qt's types to TagLib's and back, for the code
 * that reads and writes tags.
 */
#include "TagLibModel.h"

#include <QFileInfo>

QString fromTagLib(const TagLib::String &text) {
    // to8Bit(true) gives UTF-8, which fromStdString expects; without true it would be Latin-1.
    return QString::fromStdString(text.to8Bit(true));
}

TagLib::String toTagLib(const QString &text) {
    return TagLib::String(text.toStdString(), TagLib::String::UTF8);
}

QByteArray fromTagLib(const TagLib::ByteVector &bytes) {
    // The size is passed along, so a NUL byte within the data does not end it.
    return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

TagLib::ByteVector toTagLib(const QByteArray &bytes) {
    return TagLib::ByteVector(bytes.constData(), unsigned(bytes.size()));
}

QList<TagField> fieldsOf(const TagLib::PropertyMap &properties) {
    QList<TagField> fields;
    for (const auto &[key, values] : properties) {
        TagField field{fromTagLib(key), {}};
        for (const TagLib::String &value : values)
            field.values << fromTagLib(value);
        fields << field;
    }
    return fields;
}

std::filesystem::path tagLibPath(const QString &path) {
    return QFileInfo(path).filesystemFilePath();
}
