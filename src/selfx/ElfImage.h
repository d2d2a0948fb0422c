#pragma once

#include <stdint.h>

// Where the ELF image in the open file ends: the furthest extent of its headers, segments and
// sections. A self-extracting file carries its payload from there on. The file is this program's
// own, so its ELF class is the one this program is built for.
int64_t elfImageEnd(int fd);
