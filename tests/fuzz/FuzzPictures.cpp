// Any bytes as a picture's data: reading its geometry never reads outside them and counts colours
// only for an image of 24-bit palette entries, and the name an APEv2 item keeps for it stands for
// its description again.
#include "PictureGeometry.h"
#include "PictureTypes.h"

#include <QString>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const PictureGeometry geometry = pictureGeometry(bytes);
    if (geometry.colors != 0 && geometry.depth != 24)
        std::abort();
    const QString description = QString::fromUtf8(bytes.left(16));
    if (description != QLatin1String("cover") &&
        descriptionOfApePictureName(apePictureName(description, bytes, QString()), bytes) !=
            description)
        std::abort();
    return 0;
}
