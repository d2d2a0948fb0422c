#pragma once

#include "EntryPlan.h"
#include "FileStamps.h"
#include "JobLog.h"
#include "SourceSteps.h"

// How the two tools of a piped entry ended.
struct PipedToolsEnd {
    bool succeeded = false;    // both ended with an exit code of 0
    bool broken = false;       // the user broke the batch off
    QString failedFeedersLine; // the last line of a feeder that failed, which says why
    // Why the source must stay even where the audio is proven; empty where nothing keeps it.
    QString sourceKeptBecause{};
};

// What Sorvane does itself once the tools of a piped entry have ended: proves the output's audio
// by its MD5, removes what the run wrote where the output is not sound, and does what the tools
// cannot do from a pipe, dating the output and deleting the source, only for an output that
// stands (deleting only one that was proven). Gives whether the output stands; log hears every
// step.
bool finishPipedAudio(const PipedAudio &piped, const QString &output, const FileStamps &before,
                      const PipedToolsEnd &end, const LogNote &log);
