#pragma once

#include <cstdint>

// Where the ELF image in the open file ends: the furthest extent of its headers, segments and
// sections. A self-extracting file carries its payload from there on.
std::int64_t elfImageEnd(int fd);
