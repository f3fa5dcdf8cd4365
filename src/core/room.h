// The refusals every writing command shares: the free space it needs and
// how far the data may grow. Each sets its MessageCode when it refuses.
#pragma once
#include <cstdint>
#include <functional>

#include "core/free_space.h"

// free_space() > figure; otherwise MessageCode 2 and false. The free space
// is the work folder's unless the command writes elsewhere. Where
// `history_gives_way` (the work folder's file system), the history's files
// count as free: its oldest steps go where they stand in the way.
bool command_has_room(uint64_t figure, const std::function<uint32_t()>& free_space = disk_free,
                      bool history_gives_way = true);
// disk_free() > figure, the history giving way as above; no MessageCode.
bool work_folder_room_above(uint64_t figure);
// Refuses with MessageCode 5 when the data would grow past what the block
// length field can describe.
bool command_may_grow_by(uint64_t added_samples);
// The MessageCode of a command whose writes failed: 2 when the disk was full
// (since dos_write_faults_clear), 7 otherwise.
uint8_t write_failure_code();
