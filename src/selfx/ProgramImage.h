#pragma once

#include <stdint.h>
#include <stdio.h>

// Where the executable image in the open file ends (ElfImage.c, PeImage.c): a self-extracting
// file carries its payload from there on. The file is this program's own, so its format is the
// one this program is built for.
int64_t programImageEnd(FILE *program);
