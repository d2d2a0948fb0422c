#pragma once

#include "EntryPlan.h"
#include "SourceSteps.h"

// What became of the tags an entry was to carry.
enum class TagOutcome {
    Carried,       // all of them, written and read back
    PartlyCarried, // what could be read, while something of the source's could not
    Failed,        // none: the output is as its tool wrote it
};

// Writes the tags of transfer into output once its tool has ended well, or for an entry that
// restores a WavPack file's original format, its cue sheet beside it; log hears what came along,
// every key in its detail, and what did not.
TagOutcome carryTags(const TagTransfer &transfer, const QString &output, const LogNote &log);

// Why the source stays where something of it could not be carried.
QString whySourceStays(const QString &source);
