#include "AudioRestorer.h"

#include "SelfxError.h"

#include <errno.h>
#include <math.h>
#include <stdbool.h>
#include <stdint.h>
#include <stdlib.h>
#include <unistd.h>

enum {
    // Also the frames of one channel's block in a DSF file.
    FramesPerRead = 4096,
    // Reads collected before one write: fewer system calls, as wvunpack's 256 KiB buffer.
    ReadsPerWrite = 16,
};

// How the audio goes back into the file: the stored qualify mode, less what WavPack keeps in it
// for files of no header (big-endian WAV or LSB-first DFF would be corrupt), as wvunpack decides.
static int outputMode(WavpackContext *wpc) {
    switch (WavpackGetFileFormat(wpc)) {
    case WP_FORMAT_WAV:
        return 0;
    case WP_FORMAT_DFF:
        return QMODE_DSD_MSB_FIRST;
    default:
        return WavpackGetQualifyMode(wpc);
    }
}

// The size every chunk of the format rounds up to; wvunpack takes an unknown format for RIFF.
static int chunkAlignment(WavpackContext *wpc) {
    switch (WavpackGetFileFormat(wpc)) {
    case WP_FORMAT_W64:
        return 8;
    case WP_FORMAT_CAF:
    case WP_FORMAT_DSF:
        return 1;
    default:
        return 2;
    }
}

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

// Float samples arrive as their 32-bit patterns and are stored the same way. Unsigned samples
// are 8-bit ones unless the format says otherwise, and wider ones where it does.
static unsigned char *packSamples(int mode, int bytesPerSample, const int32_t *samples,
                                  size_t count, unsigned char *out) {
    const bool isUnsigned =
        (mode & QMODE_UNSIGNED_WORDS) || (bytesPerSample == 1 && !(mode & QMODE_SIGNED_BYTES));
    const uint32_t offset = isUnsigned ? UINT32_C(1) << (8 * bytesPerSample - 1) : 0;
    const bool bigEndian = mode & QMODE_BIG_ENDIAN;
    for (size_t i = 0; i < count; ++i) {
        const uint32_t sample = (uint32_t)samples[i] + offset;
        for (int byte = 0; byte < bytesPerSample; ++byte)
            *out++ =
                (unsigned char)(sample >> (8 * (bigEndian ? bytesPerSample - 1 - byte : byte)));
    }
    return out;
}

static unsigned char reversedBits(int32_t byte) {
    unsigned b = (unsigned)byte & 0xff;
    b = (b & 0xf0) >> 4 | (b & 0x0f) << 4;
    b = (b & 0xcc) >> 2 | (b & 0x33) << 2;
    b = (b & 0xaa) >> 1 | (b & 0x55) << 1;
    return (unsigned char)b;
}

// DSD comes one byte per channel and frame. DSF keeps each channel's FramesPerRead bytes
// together, most of its files with the first sample in the lowest bit, and fills its last
// block with silence; the other formats interleave.
static unsigned char *packDsd(int mode, int channels, const int32_t *samples, size_t frames,
                              unsigned char *out) {
    if (!(mode & QMODE_DSD_IN_BLOCKS)) {
        for (size_t i = 0; i < frames * (size_t)channels; ++i)
            *out++ = (unsigned char)samples[i];
        return out;
    }
    for (int channel = 0; channel < channels; ++channel)
        for (size_t frame = 0; frame < FramesPerRead; ++frame) {
            const int32_t byte = frame < frames ? samples[frame * (size_t)channels + channel] : 0;
            *out++ = (mode & QMODE_DSD_LSB_FIRST) ? reversedBits(byte) : (unsigned char)byte;
        }
    return out;
}

// Where the format orders its channels otherwise than WavPack (CAF), the order of its source
// channels for each channel of WavPack's; null when none applies.
static unsigned char *sourceChannelOrder(WavpackContext *wpc, int mode, int channels) {
    if (!(mode & QMODE_REORDERED_CHANS) ||
        (int)(WavpackGetChannelLayout(wpc, NULL) & 0xff) > channels)
        return NULL;
    unsigned char *order = allocate((size_t)channels);
    for (int channel = 0; channel < channels; ++channel)
        order[channel] = (unsigned char)channel;
    WavpackGetChannelLayout(wpc, order);
    return order;
}

static void reorderChannels(int32_t *samples, const unsigned char *order, int channels,
                            uint32_t frames, int32_t *frame) {
    for (uint32_t i = 0; i < frames; ++i, samples += channels) {
        for (int channel = 0; channel < channels; ++channel)
            frame[channel] = samples[order[channel]];
        for (int channel = 0; channel < channels; ++channel)
            samples[channel] = frame[channel];
    }
}

void restoreAudio(WavpackContext *wpc, int fd, void (*onProgress)(int percent, void *context),
                  void *context) {
    const int mode = outputMode(wpc);
    const bool dsd = mode & QMODE_DSD_AUDIO;
    const int channels = WavpackGetNumChannels(wpc);
    const int bytesPerSample = WavpackGetBytesPerSample(wpc);
    const int64_t expectedFrames = WavpackGetNumSamples64(wpc);

    // The header as stored; a file stored without one (wavpack -r) gives its bare audio.
    writeAll(fd, WavpackGetWrapperData(wpc), WavpackGetWrapperBytes(wpc));
    WavpackFreeWrapper(wpc);

    const size_t samplesPerRead = (size_t)FramesPerRead * (size_t)channels;
    const size_t bytesPerRead = samplesPerRead * (size_t)bytesPerSample;
    int32_t *samples = allocate(samplesPerRead * sizeof *samples);
    unsigned char *order = sourceChannelOrder(wpc, mode, channels);
    int32_t *frame = allocate((size_t)channels * sizeof *frame);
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
        if (order)
            reorderChannels(samples, order, channels, read, frame);
        filled = dsd ? packDsd(mode, channels, samples, read, filled)
                     : packSamples(mode, bytesPerSample, samples, (size_t)read * (size_t)channels,
                                   filled);

        const double progress = WavpackGetProgress(wpc);
        if (progress >= 0 && (int)floor(progress * 100 + 0.5) != percent) {
            percent = (int)floor(progress * 100 + 0.5);
            onProgress(percent, context);
        }
    }
    free(bytes);
    free(frame);
    free(order);
    free(samples);

    if (WavpackGetNumErrors(wpc) > 0)
        fail("the audio data is damaged (bad blocks: %d)", WavpackGetNumErrors(wpc));
    if (expectedFrames >= 0 && frames != expectedFrames)
        fail("the audio data is incomplete (%lld of %lld samples)", (long long)frames,
             (long long)expectedFrames);

    // The data chunk ends on the format's chunk boundary. Files of older WavPack versions carry
    // those pad bytes as the start of their trailer, newer ones leave them to the unpacker.
    const int alignment = chunkAlignment(wpc);
    const int over = (int)(frames * channels * bytesPerSample % alignment);
    int padding = over ? alignment - over : 0;
    unsigned char *trailer = WavpackGetWrapperData(wpc);
    uint32_t trailerBytes = WavpackGetWrapperBytes(wpc);
    static const unsigned char pad[8];
    writeAll(fd, pad, (size_t)padding);
    while (padding-- > 0 && trailerBytes > 0 && trailer[0] == 0) {
        ++trailer;
        --trailerBytes;
    }
    writeAll(fd, trailer, trailerBytes);
    WavpackFreeWrapper(wpc);
}
