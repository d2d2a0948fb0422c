#include "WavRestorer.h"

#include "SelfxError.h"

#include <errno.h>
#include <math.h>
#include <stdbool.h>
#include <stdint.h>
#include <stdlib.h>
#include <unistd.h>

enum {
    FramesPerRead = 4096,
    // Reads collected before one write: fewer system calls, as wvunpack's 256 KiB buffer.
    ReadsPerWrite = 16,
};

static void writeAll(int fd, const unsigned char *data, size_t size) {
    while (size > 0) {
        const ssize_t written = write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            failSystem("cannot write the output");
        }
        data += written;
        size -= (size_t)written;
    }
}

static void *allocate(size_t size) {
    void *block = malloc(size);
    if (!block)
        fail("not enough memory");
    return block;
}

// WAV stores 8-bit samples unsigned and wider ones signed little-endian; float samples arrive
// as their 32-bit patterns and are stored the same way.
static unsigned char *packSamples(int bytesPerSample, const int32_t *samples, size_t count,
                                  unsigned char *out) {
    if (bytesPerSample == 1) {
        for (size_t i = 0; i < count; ++i)
            *out++ = (unsigned char)(samples[i] + 128);
        return out;
    }
    for (size_t i = 0; i < count; ++i) {
        const uint32_t sample = (uint32_t)samples[i];
        for (int byte = 0; byte < bytesPerSample; ++byte)
            *out++ = (unsigned char)(sample >> (8 * byte));
    }
    return out;
}

void restoreWav(WavpackContext *wpc, int fd, void (*onProgress)(int percent, void *context),
                void *context) {
    const int channels = WavpackGetNumChannels(wpc);
    const int bytesPerSample = WavpackGetBytesPerSample(wpc);
    const int64_t expectedFrames = WavpackGetNumSamples64(wpc);

    // The header as stored, or one libwavpack made up for a file stored without.
    writeAll(fd, WavpackGetWrapperData(wpc), WavpackGetWrapperBytes(wpc));
    WavpackFreeWrapper(wpc);

    const size_t samplesPerRead = (size_t)FramesPerRead * (size_t)channels;
    const size_t bytesPerRead = samplesPerRead * (size_t)bytesPerSample;
    int32_t *samples = allocate(samplesPerRead * sizeof *samples);
    unsigned char *bytes = allocate(bytesPerRead * ReadsPerWrite);
    unsigned char *const bytesEnd = bytes + bytesPerRead * ReadsPerWrite;
    unsigned char *filled = bytes;
    int64_t frames = 0;
    int percent = -1;
    for (;;) {
        const uint32_t read = WavpackUnpackSamples(wpc, samples, FramesPerRead);
        if (read == 0 || (size_t)(bytesEnd - filled) < bytesPerRead) {
            writeAll(fd, bytes, (size_t)(filled - bytes));
            filled = bytes;
        }
        if (read == 0)
            break;
        frames += read;
        filled = packSamples(bytesPerSample, samples, (size_t)read * (size_t)channels, filled);

        const double progress = WavpackGetProgress(wpc);
        if (progress >= 0 && (int)floor(progress * 100 + 0.5) != percent) {
            percent = (int)floor(progress * 100 + 0.5);
            onProgress(percent, context);
        }
    }
    free(bytes);
    free(samples);

    if (WavpackGetNumErrors(wpc) > 0)
        fail("the audio data is damaged (bad blocks: %d)", WavpackGetNumErrors(wpc));
    if (expectedFrames >= 0 && frames != expectedFrames)
        fail("the audio data is incomplete (%lld of %lld samples)", (long long)frames,
             (long long)expectedFrames);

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
