// Any bytes as a cue sheet: decoded and read without fault; where an album image is cut, at
// several rates, its ranges tile the audio, one a track; the tracks' names keep to what Windows
// and ext4 take, and their tags never carry a cue sheet.
#include "AlbumImage.h"
#include "CueSheetText.h"

#include <cstdint>
#include <cstdlib>

namespace {

void checkName(const QString &name) {
    if (name.toUtf8().size() > 255 || !name.endsWith(QLatin1String(".wv")))
        std::abort();
    for (const QChar c : name) {
        if (QStringView(u"\\/:*?\"<>|").contains(c) || c.category() == QChar::Other_Control)
            std::abort();
    }
    const QString base = name.chopped(3);
    if (base.endsWith(u'.') || base.back().isSpace())
        std::abort();
}

void checkSheet(const CueSheet &sheet, qint64 hint) {
    const bool image = whyNotAnAlbumImage(sheet).isEmpty();
    for (const int rate : {44100, 8000, 96000, 1}) {
        for (const qint64 total : {hint, qint64(rate) * 4800, qint64(1)}) {
            const AlbumSplit split = albumSplit(sheet, rate, total);
            const bool cut = split.problem.isEmpty();
            if (cut ? !image || split.ranges.size() != sheet.tracks.size() ||
                          !tilesImage(split.ranges, total)
                    : !split.ranges.isEmpty())
                std::abort();
            for (const TrackRange &range : split.ranges)
                if (cueTimes(range, rate).isEmpty())
                    std::abort();
        }
    }
    for (qsizetype i = 0; i < sheet.tracks.size(); ++i) {
        checkName(trackFileName(sheet.tracks[i], QStringLiteral(".wv")));
        if (!trackTags(sheet, int(i), CarriedTags{.cueSheet = QStringLiteral("x")})
                 .cueSheet.isEmpty())
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    // Some length of audio the input itself chooses, so that cuts near the end are reached.
    const qint64 hint = qint64(qChecksum(bytes)) * 44100 + 1;
    checkSheet(parseCueSheet(QString::fromUtf8(bytes)), hint);
    if (const CueSheetReading reading = decodeCueSheet(bytes); reading.text)
        checkSheet(parseCueSheet(*reading.text), hint);
    return 0;
}
