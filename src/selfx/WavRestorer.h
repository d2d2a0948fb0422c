#pragma once

#include <wavpack/wavpack.h>

#include <functional>

// Writes the audio of a WavPack file opened with OPEN_WRAPPER to fd as the WAV file it was made
// from: the stored header, the samples packed back into their bytes, the stored trailer.
// onProgress gets each new whole percentage. Throws SelfxError when the data is damaged or
// incomplete, or the output cannot be written.
void restoreWav(WavpackContext *wpc, int fd, const std::function<void(int)> &onProgress);
