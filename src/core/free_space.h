// Free bytes of the file system that holds the work folder: the work files
// of every command are written there.
#pragma once
#include <cstdint>

uint32_t disk_free();
// The same figure in full. The commands' checks compare with figures far
// below 4 GiB and read disk_free(), as the program always has; what takes a
// share of the disk (the history) takes it of the real figure.
uint64_t disk_free_bytes();
