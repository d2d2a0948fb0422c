#pragma once

#include <wavpack/wavpack.h>

#include <stdint.h>
#include <stdio.h>

// The bytes of a file from a given offset on, presented to libwavpack as a file of their own, so
// that positions, seeks and the length (which it needs to find the trailing wrapper) refer to the
// appended WavPack file alone. The file stays owned by the caller.
typedef struct PayloadStream {
    FILE *file;
    int64_t base;
} PayloadStream;

// The length of the payload; -1 when it cannot be told.
int64_t payloadLength(const PayloadStream *stream);
// WavpackOpenFileInputEx64 over the stream, which has to outlive the context; null with error
// filled on failure.
WavpackContext *openPayload(PayloadStream *stream, int flags, char *error);
