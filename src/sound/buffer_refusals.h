// The refusals of the commands that read a clip buffer (Einfügen,
// Übersch. mit, Anfügen, Ab Mark1 Mix, Hören Puffer), for their frame
// rows; the buffer is the one of the control's spinner.
#pragma once
#include <cstdint>

#include "core/command_frame.h"
#include "core/editor_state.h"
#include "core/messages.h"
#include "core/work_files.h"

// They ask for the room of a whole second copy of data and buffer, also
// where they work in place, and this much more.
constexpr uint64_t BUFFER_FREE_MARGIN = 50;

// They start from no message at all; a buffer whose file cannot be read
// refuses with MessageCode 1.
inline bool buffer_missing(const CommandCall& call) {
  editor.report.message_code = MSG_NONE;
  if (buffer_length(call.buffer_no) >= 0) return false;
  editor.report.message_code = MSG_NO_BUFFER;
  return true;
}

inline uint64_t buffer_bytes(const CommandCall& call) { return static_cast<uint64_t>(buffer_length(call.buffer_no)); }

inline uint64_t buffer_and_data_bytes(const CommandCall& call) { return buffer_bytes(call) + editor.sound.data_length; }
