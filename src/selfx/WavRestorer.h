#pragma once

#include <wavpack/wavpack.h>

// Writes the audio of a WavPack file opened with OPEN_WRAPPER to fd as the WAV file it was made
// from: the stored header, the samples packed back into their bytes, the stored trailer.
// onProgress gets each new whole percentage and the context. Fails (ending the program) when the
// data is damaged or incomplete, or the output cannot be written.
void restoreWav(WavpackContext *wpc, int fd, void (*onProgress)(int percent, void *context),
                void *context);
