#pragma once

#include <stdbool.h>

// A file written under a short temporary name in its target's folder and renamed onto the target
// only when complete, so the target is either untouched or whole. The temporary file is removed
// when the program exits without a successful commitTempOutput() and when SIGINT, SIGTERM or
// SIGHUP end it. One at a time.

// Creates the temporary file for target, which has to stay valid until the commit; returns its
// descriptor.
int createTempOutput(const char *target);
// Closes the file, gives it the usual permissions and puts it in place of the target. Without
// replace, a target that exists by then (one that appeared meanwhile) is left as it is and the
// answer is false.
bool commitTempOutput(bool replace);
