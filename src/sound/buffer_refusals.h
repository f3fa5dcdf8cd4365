// The refusals of the commands that read a clip buffer (Einfügen,
// Übersch. mit, Anfügen, Ab Mark1 Mix), for their frame rows.
#pragma once
#include <cstdint>

#include "core/editor_state.h"
#include "core/messages.h"
#include "core/work_files.h"

// They ask for the room of a whole second copy of data and buffer, also
// where they work in place, and this much more.
constexpr uint64_t BUFFER_FREE_MARGIN = 50;

// They start from no message at all; a buffer whose file cannot be read
// refuses with MessageCode 1.
template <int16_t EditorState::*Number>
bool buffer_missing() {
  editor.message_code = MSG_NONE;
  if (buffer_length(editor.*Number) >= 0) return false;
  editor.message_code = MSG_NO_BUFFER;
  return true;
}

template <int16_t EditorState::*Number>
uint64_t buffer_bytes() {
  return static_cast<uint64_t>(buffer_length(editor.*Number));
}

template <int16_t EditorState::*Number>
uint64_t buffer_and_data_bytes() {
  return buffer_bytes<Number>() + editor.data_length;
}
