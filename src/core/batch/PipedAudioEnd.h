#pragma once

#include "AudioProof.h"
#include "FileStamps.h"
#include "SourceSteps.h"

// What Sorvane does itself once the tools of an entry whose audio passes through a pipe have
// ended: an output that is not sound is removed, with what the run wrote; log hears every step.

// After either tool failed or was broken off: logs reason (empty for none) as the entry's, adding
// what the output lost where the tool ended well on the audio that came before its feeder failed
// (whatCameIsWhole) and that audio does not match, and removes what the run wrote.
void failPipedAudio(const AudioSignature &signature, const QString &output,
                    const FileStamps &before, const QString &reason, bool whatCameIsWhole,
                    const LogNote &log);

// Once both ended well: proves the output's audio by its MD5; a mismatch removes what the run
// wrote.
AudioProof provePipedAudio(const AudioSignature &signature, const QString &output,
                           const FileStamps &before, const LogNote &log);

// Why the source stays where the output's audio could not be proven.
QString whyUnprovenSourceStays(const QString &source);
