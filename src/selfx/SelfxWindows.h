#pragma once

#include <wchar.h>

// Shared by the stub's Windows files.

// The UTF-8 path as the wide string Windows' file functions take; fails (ending the program)
// when it is not valid UTF-8. The caller frees it.
wchar_t *widePath(const char *utf8);
// Sets errno from the last Windows error, for failSystem.
void errnoFromLastError(void);
