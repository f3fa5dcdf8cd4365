/*
 * Decides before a command writes whether disk space and the length limit allow it, and afterwards
 * names the cause of failed writes.
 */
#include "core/room.h"

#include "core/editor_state.h"
#include "core/history.h"
#include "core/messages.h"
#include "core/work_files.h"
#include "platform/dos.h"

bool command_has_room(uint64_t figure, const std::function<uint32_t()>& free_space, bool history_gives_way) {
  if (history_gives_way) history_make_room(figure, free_space);
  // Measured after the history was trimmed; free space equal to the figure still refuses.
  if (static_cast<uint64_t>(free_space()) > figure) return true;
  editor.report.message_code = MSG_DISK_FULL;
  return false;
}

bool command_may_grow_by(uint64_t added_samples) {
  // The sum is formed in 64 bits, so a 32-bit sample count cannot wrap below the limit.
  if (static_cast<uint64_t>(editor.sound.data_length) + added_samples <= MAX_DATA_LENGTH) return true;
  editor.report.message_code = MSG_TOO_LONG;
  return false;
}

bool work_folder_room_above(uint64_t figure) {
  history_make_room(figure, disk_free);
  return static_cast<uint64_t>(disk_free()) > figure;
}

uint8_t write_failure_code() { return dos_write_fault() == DOS_WRITE_FAULT_DISK_FULL ? MSG_DISK_FULL : MSG_FILE_ERROR; }
