// Any bytes as the data of a FLAC CUESHEET block: read without fault into a cue sheet that our
// own reader reads back with the one FILE line and as many tracks as the text has lines for.
#include "CueSheet.h"
#include "FlacCueSheet.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray block(reinterpret_cast<const char *>(data), qsizetype(size));
    for (const int rate : {44100, 48000, 1, 655350}) {
        const std::optional<QString> text = flacCueSheetText(block, rate, QStringLiteral("a.flac"));
        if (!text)
            continue;
        const CueSheet sheet = parseCueSheet(*text);
        if (sheet.files.size() != 1 || sheet.files.first().name != QLatin1String("a.flac") ||
            sheet.tracks.size() != text->count(QLatin1String("\n  TRACK ")))
            std::abort();
    }
    return 0;
}
