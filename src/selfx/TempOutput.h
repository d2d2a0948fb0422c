#pragma once

// A file written under a temporary name beside its target and renamed onto it only when
// complete, so the target is either untouched or whole. The temporary file is removed when the
// program exits without commitTempOutput() and when SIGINT, SIGTERM or SIGHUP end it. One at a
// time.

// Creates the temporary file for target, which has to stay valid until the commit; returns its
// descriptor.
int createTempOutput(const char *target);
// Closes the file, gives it the usual permissions and puts it in place of the target.
void commitTempOutput(void);
