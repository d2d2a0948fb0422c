#pragma once

#include <wavpack/wavpack.h>

#include <cstdint>
#include <cstdio>

// The bytes of a file from a given offset on, presented to libwavpack as a file of their own, so
// that positions, seeks and the length (which it needs to find the trailing wrapper) refer to the
// appended WavPack file alone. The file stays owned by the caller.
class PayloadStream {
public:
    PayloadStream(std::FILE *file, std::int64_t base);

    std::int64_t length() const;
    // WavpackOpenFileInputEx64 over this stream; null with error filled on failure.
    WavpackContext *openWavpack(int flags, char *error);

private:
    static int32_t readBytes(void *id, void *data, int32_t count);
    static int32_t writeBytes(void *id, void *data, int32_t count);
    static int64_t position(void *id);
    static int seekAbsolute(void *id, int64_t position);
    static int seekRelative(void *id, int64_t delta, int whence);
    static int pushBackByte(void *id, int byte);
    static int64_t streamLength(void *id);
    static int canSeek(void *id);
    static int truncateHere(void *id);
    static int close(void *id);

    std::FILE *m_file;
    std::int64_t m_base;
};
