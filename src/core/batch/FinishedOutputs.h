#pragma once

#include "SourceSteps.h"

#include <QStringList>

// Gives each finished temporary file (see EntryPlan::temporaryFiles) the name of its file, in one
// rename each: one that replaces where the entry may replace, and otherwise one that never does,
// even when a file appeared there since the entry was planned. Gives whether all of them took
// their names, placed hearing each file that did; log hears why not.
bool placeFinishedOutputs(const QStringList &temporaryFiles, const QStringList &files,
                          bool replace, QStringList &placed, const LogNote &log);

// Removes a file the entry wrote, which log hears in removedNote (its %1 the file), or why it
// could not be removed; a file that is not there is passed over.
void removeWrittenFile(const QString &file, const QString &removedNote, const LogNote &log);

// Removes the files left at temporary names, by the entry that wrote them or by a killed run
// before it; a folder there is no one's leftover and stays. Gives the first name still taken,
// empty where all are free; log hears why a file could not be removed.
QString removeTemporaryFiles(const QStringList &temporaryFiles, const LogNote &log);
