#pragma once

#include "EntryPlan.h"
#include "SourceSteps.h"

// What became of the tags an entry was to carry.
enum class TagOutcome {
    Carried,       // all of them, written and read back
    PartlyCarried, // what could be read, while something of the source's could not
    Failed,        // none: the output stands as its tool wrote it
};

// Writes the tags of transfer into output once its tool has ended well, or for an entry that
// restores a WavPack file's original format, its cue sheet beside it; log hears what came along,
// every key in its detail, and what did not.
TagOutcome carryTags(const TagTransfer &transfer, const QString &output, const LogNote &log);

// Why the source of an entry must stay after an outcome; empty where it may go.
QString whySourceStays(const TagTransfer &transfer, TagOutcome outcome);

// What the tool was not asked to do for an entry whose audio did not pass through a pipe, done
// once the tags were written: giving outputs the source's time stamp and deleting the source,
// only after its tags were read back.
void closeTaggedSource(const TagTransfer &transfer, const QStringList &outputs, TagOutcome outcome,
                       const LogNote &log);
