#pragma once

#include "SourceSteps.h"

#include <QString>

class ChildProcess;

// The child's command line as an entry's log shows it: "$ feeder | tool".
QString commandLineNote(const ChildProcess &child);

// Starts the child and logs its command line once it is under way, so that building the text
// does not hold up the start (no output of the child reaches the log before control returns to
// the event loop, so the log reads the same); where it could not start, log hears the system's
// words too, and so does errorMessage.
bool startLogged(ChildProcess &child, const LogNote &log, QString *errorMessage);
