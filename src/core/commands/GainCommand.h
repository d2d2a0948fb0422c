#pragma once

#include "BatchOptions.h"
#include "Command.h"

#include <QStringList>

// wvgain over files, which it scans and tags in the order given: with album gain as one album
// (-a), skipping files that have values already where asked (-n), then the user's own words.
// The files are full paths, so that none reads as an option or as a list file (@name).
Command gainCommand(const QString &tool, const GainOptions &options, const QStringList &files);
