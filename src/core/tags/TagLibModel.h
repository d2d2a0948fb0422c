#pragma once

#include "CarriedTags.h"

#include <taglib/tbytevector.h>
#include <taglib/tpropertymap.h>
#include <taglib/tstring.h>

#include <filesystem>

// Between TagLib's types and ours; only the files of this folder see it.

QString fromTagLib(const TagLib::String &text);
TagLib::String toTagLib(const QString &text);
QByteArray fromTagLib(const TagLib::ByteVector &bytes);
TagLib::ByteVector toTagLib(const QByteArray &bytes);

QList<TagField> fieldsOf(const TagLib::PropertyMap &properties);

// The path as TagLib's file classes take it (their FileName), in the system's own encoding.
std::filesystem::path tagLibPath(const QString &path);
