#pragma once

#include <wavpack/wavpack.h>

// What restoreAudio needs of the open file: the stored headers and trailers of every format, and
// DSD audio as the bytes it was stored as.
enum { RestoreOpenFlags = OPEN_WRAPPER | OPEN_ALT_TYPES | OPEN_DSD_NATIVE };

// Writes the audio of a WavPack file opened with RestoreOpenFlags to fd as the file it was made
// from, as wvunpack does: the stored header, the samples in the byte order, signedness and
// channel order of the original format (DSF's DSD in its per-channel blocks), the padding its
// chunks need, the stored trailer. onProgress gets each new whole percentage and the context.
// Fails (ending the program) when the data is damaged or incomplete, or the output cannot be
// written.
void restoreAudio(WavpackContext *wpc, int fd, void (*onProgress)(int percent, void *context),
                  void *context);
