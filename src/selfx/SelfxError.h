#pragma once

#include <stdbool.h>

// Failures end wvselfx: each is reported as "NAME: TEXT" on a line of its own, the exit code is
// 1, and the exit handlers remove whatever output was in the making.

// The NAME in front of every message: the program's file name.
void setProgramName(const char *name);
// Whether stderr is in the middle of a progress line, which a message has to end first.
void setProgressLineOpen(bool open);

// Writes to stderr, where the system shows non-ASCII text as it is.
void printMessage(const char *format, ...) __attribute__((format(printf, 1, 2)));

_Noreturn void fail(const char *format, ...) __attribute__((format(printf, 1, 2)));
// As fail, followed by the text of the last system call's failure (errno).
_Noreturn void failSystem(const char *format, ...) __attribute__((format(printf, 1, 2)));
