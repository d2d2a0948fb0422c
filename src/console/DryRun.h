#pragma once

#include "BatchOptions.h"
#include "CodecTools.h"

#include <QString>

class JobList;

// What a batch over jobs would do, entry by entry, as planned before anything runs: the commands
// of each entry and the files it would write, or why it would be skipped, one batch after
// another, so that an entry sees the files an earlier one would write. Nothing is run, made or
// written; the entries' logs note what planning the albums found.
QString dryRunText(JobList &jobs, const BatchOptions &options, const ToolPaths &tools);
