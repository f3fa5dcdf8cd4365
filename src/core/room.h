// The refusals every writing command shares: the free space it needs and
// how far the data may grow. Each sets its MessageCode when it refuses.
#pragma once
#include <cstdint>

// Free bytes on the current drive (the drive of the work files).
uint32_t disk_free();
// disk_free() > figure; otherwise MessageCode 2 and false.
bool command_has_room(uint64_t figure);
// Refuses with MessageCode 5 when the data would grow past what the block
// length field can describe.
bool command_may_grow_by(uint64_t added_samples);
