// Any bytes as the start or the end of a FLAC or WavPack file: reading never fails, and what is
// found is within what the formats can say.
#include "FlacStreamInfo.h"
#include "WavPackAudio.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    if (const auto info = flacStreamInfo(bytes)) {
        if (info->sampleRate <= 0 || info->channels < 1 || info->channels > 8 ||
            info->bitsPerSample < 1 || info->bitsPerSample > 32 ||
            (!info->md5.isEmpty() && info->md5.size() != 16))
            std::abort();
    }
    if (const auto audio = wavPackAudio(bytes)) {
        if (audio->channels < 1 || audio->channels > 4096)
            std::abort();
    }
    const QByteArray md5 = storedMd5(bytes);
    if (!md5.isEmpty() && md5.size() != 16)
        std::abort();
    return 0;
}
