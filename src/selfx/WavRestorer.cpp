#include "WavRestorer.h"

#include "SelfxError.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr uint32_t FramesPerRead = 4096;
// Reads collected before one write: fewer system calls, as wvunpack's 256 KiB buffer.
constexpr size_t ReadsPerWrite = 16;

void writeAll(int fd, const unsigned char *data, size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            throwSystemError("cannot write the output");
        }
        data += written;
        size -= size_t(written);
    }
}

// WAV stores 8-bit samples unsigned and wider ones signed little-endian; float samples arrive
// as their 32-bit patterns and are stored the same way.
unsigned char *packSamples(int bytesPerSample, const int32_t *samples, size_t count,
                           unsigned char *out) {
    if (bytesPerSample == 1) {
        for (size_t i = 0; i < count; ++i)
            *out++ = static_cast<unsigned char>(samples[i] + 128);
        return out;
    }
    for (size_t i = 0; i < count; ++i) {
        const uint32_t sample = static_cast<uint32_t>(samples[i]);
        for (int byte = 0; byte < bytesPerSample; ++byte)
            *out++ = static_cast<unsigned char>(sample >> (8 * byte));
    }
    return out;
}

} // namespace

void restoreWav(WavpackContext *wpc, int fd, const std::function<void(int)> &onProgress) {
    const int channels = WavpackGetNumChannels(wpc);
    const int bytesPerSample = WavpackGetBytesPerSample(wpc);
    const int64_t expectedFrames = WavpackGetNumSamples64(wpc);

    // The header as stored, or one libwavpack made up for a file stored without.
    writeAll(fd, WavpackGetWrapperData(wpc), WavpackGetWrapperBytes(wpc));
    WavpackFreeWrapper(wpc);

    std::vector<int32_t> samples(size_t(FramesPerRead) * size_t(channels));
    const size_t bytesPerRead = samples.size() * size_t(bytesPerSample);
    std::vector<unsigned char> bytes(bytesPerRead * ReadsPerWrite);
    unsigned char *filled = bytes.data();
    int64_t frames = 0;
    int percent = -1;
    for (;;) {
        const uint32_t read = WavpackUnpackSamples(wpc, samples.data(), FramesPerRead);
        if (read == 0 || size_t(bytes.data() + bytes.size() - filled) < bytesPerRead) {
            writeAll(fd, bytes.data(), size_t(filled - bytes.data()));
            filled = bytes.data();
        }
        if (read == 0)
            break;
        frames += read;
        filled =
            packSamples(bytesPerSample, samples.data(), size_t(read) * size_t(channels), filled);

        const double progress = WavpackGetProgress(wpc);
        if (progress >= 0 && int(std::floor(progress * 100 + 0.5)) != percent) {
            percent = int(std::floor(progress * 100 + 0.5));
            onProgress(percent);
        }
    }

    if (WavpackGetNumErrors(wpc) > 0)
        throw SelfxError("the audio data is damaged (bad blocks: " +
                         std::to_string(WavpackGetNumErrors(wpc)) + ")");
    if (expectedFrames >= 0 && frames != expectedFrames)
        throw SelfxError("the audio data is incomplete (" + std::to_string(frames) + " of " +
                         std::to_string(expectedFrames) + " samples)");

    // RIFF chunks have even sizes; files of older WavPack versions carry that pad byte as the
    // start of their trailer, newer ones leave it to the unpacker.
    const bool padded = (frames * channels * bytesPerSample) % 2 != 0;
    unsigned char *trailer = WavpackGetWrapperData(wpc);
    uint32_t trailerBytes = WavpackGetWrapperBytes(wpc);
    if (padded) {
        const unsigned char pad = 0;
        writeAll(fd, &pad, 1);
        if (trailerBytes > 0 && trailer[0] == 0) {
            ++trailer;
            --trailerBytes;
        }
    }
    writeAll(fd, trailer, trailerBytes);
    WavpackFreeWrapper(wpc);
}
