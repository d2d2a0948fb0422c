#pragma once

#include "AudioProof.h"
#include "FileStamps.h"
#include "SourceSteps.h"

#include <optional>

// What Sorvane does itself once the tools of an entry whose audio passes through a pipe have
// ended: an output that is not sound is removed, with what the run wrote; log hears every step.

// After either tool failed or was broken off: says why, from the feeder's last line where it
// failed (feedersLine: empty where it did not; none after a break) and from what the output
// holds where its audio does not match, and removes what the run wrote.
void failPipedAudio(const AudioSignature &signature, const QString &output,
                    const FileStamps &before, const std::optional<QString> &feedersLine,
                    const LogNote &log);

// Once both ended well: proves the output's audio by its MD5; a mismatch removes what the run
// wrote.
AudioProof provePipedAudio(const AudioSignature &signature, const QString &output,
                           const FileStamps &before, const LogNote &log);

// Why the source stays where the output's audio could not be proven.
QString whyUnprovenSourceStays(const QString &source);
