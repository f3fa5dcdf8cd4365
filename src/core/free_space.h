// Free bytes of the file system that holds the work folder: the work files
// of every command are written there.
#pragma once
#include <cstdint>

uint32_t disk_free();
