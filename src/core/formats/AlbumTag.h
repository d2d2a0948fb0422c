#pragma once

#include <QByteArrayView>
#include <QString>

// The album a WavPack file's APEv2 tag names ("Album", in any case), as the tag at the end of
// fileEnd holds it, the file's last bytes; empty when there is no such tag or item.
QString albumTag(QByteArrayView fileEnd);
// The same for the file at path, whose ID3v1 tag behind the APEv2 one, if any, is passed over.
QString albumTagOf(const QString &path);
