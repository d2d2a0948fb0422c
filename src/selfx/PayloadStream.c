/*
 * Lets libwavpack read a file from base on as though it began there. Each callback gets the
 * PayloadStream back as its id and adds or subtracts base, so offsets inside the library are
 * payload offsets. The stream is read-only, and closing the context leaves the file open.
 */
#include "PayloadStream.h"

#include <sys/stat.h>

// A file of 1000000 bytes with base 200000 has a payload of 800000. fstat does not disturb the
// read position.
int64_t payloadLength(const PayloadStream *stream) {
    struct stat info;
    if (fstat(fileno(stream->file), &info) != 0)
        return -1;
    return (int64_t)info.st_size - stream->base;
}

// A count below the one asked for means the end of the file or an error.
static int32_t readBytes(void *id, void *data, int32_t count) {
    const PayloadStream *stream = id;
    return (int32_t)fread(data, 1, (size_t)count, stream->file);
}

static int32_t writeBytes(void *id, void *data, int32_t count) {
    (void)id, (void)data, (void)count;
    return 0;
}

// After pushBackByte this is one less, as for a plain binary file.
static int64_t position(void *id) {
    const PayloadStream *stream = id;
    return ftello(stream->file) - stream->base;
}

static int seekAbsolute(void *id, int64_t position) {
    const PayloadStream *stream = id;
    // Never into the stub in front of the payload.
    if (position < 0)
        return -1;
    return fseeko(stream->file, (off_t)(stream->base + position), SEEK_SET);
}

// With a length of 800000, SEEK_END and -128 give payload position 799872, thus file offset
// 999872.
static int seekRelative(void *id, int64_t delta, int whence) {
    switch (whence) {
    case SEEK_SET:
        return seekAbsolute(id, delta);
    case SEEK_CUR:
        return seekAbsolute(id, position(id) + delta);
    case SEEK_END:
        return seekAbsolute(id, payloadLength(id) + delta);
    default:
        return -1;
    }
}

static int pushBackByte(void *id, int byte) {
    const PayloadStream *stream = id;
    return ungetc(byte, stream->file);
}

static int64_t streamLength(void *id) {
    return payloadLength(id);
}

static int canSeek(void *id) {
    (void)id;
    return 1;
}

static int truncateHere(void *id) {
    (void)id;
    return -1;
}

static int closeStream(void *id) {
    (void)id;
    return 0;
}

WavpackContext *openPayload(PayloadStream *stream, int flags, char *error) {
    // Static because the context calls through it after this function returns; the order must
    // match the struct's members.
    static WavpackStreamReader64 reader = {readBytes,    writeBytes,   position,     seekAbsolute,
                                           seekRelative, pushBackByte, streamLength, canSeek,
                                           truncateHere, closeStream};
    // The file may stand anywhere before this, and the library reads from the current position.
    seekAbsolute(stream, 0);
    return WavpackOpenFileInputEx64(&reader, stream, NULL, error, flags, 0);
}
