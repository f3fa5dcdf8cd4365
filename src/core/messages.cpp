#include "core/messages.h"

#include <cstdio>


namespace {

constexpr uint8_t FIRST_PROGRESS_CODE = MSG_STORE_BUFFER;

const MessageRow* message_row(uint8_t code) {
  for (const MessageRow& row : MESSAGES)
    if (row.code == code) return &row;
  return nullptr;
}

}  // namespace

const char* error_text(uint8_t code) {
  const MessageRow* row = message_row(code);
  return row != nullptr && code < FIRST_PROGRESS_CODE ? row->text : nullptr;
}

void progress_text(uint8_t code, char* out, int capacity) {
  const MessageRow* row = message_row(code);
  if (row == nullptr || code < FIRST_PROGRESS_CODE) {
    if (capacity > 0) out[0] = '\0';
    return;
  }
  if (row->buffer_number != nullptr)
    std::snprintf(out, capacity, row->text, editor.*row->buffer_number);
  else if (row->names_file)
    std::snprintf(out, capacity, row->text, editor.file_name);
  else
    std::snprintf(out, capacity, "%s", row->text);
}
