// Any bytes as the start of a WavPack file: reading never fails, and the extension found is one
// wvunpack could give: 1 to 7 ASCII letters and digits.
#include "RestoredExtension.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QString extension =
        restoredExtension(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    if (extension.isEmpty() || extension.size() > 7)
        std::abort();
    for (const QChar c : extension) {
        if (c.unicode() >= 128 || !c.isLetterOrNumber())
            std::abort();
    }
    return 0;
}
