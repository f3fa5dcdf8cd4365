/*
 * Finds the text of a message code and builds the progress line, translated first and then filled
 * in, before handing it to the screen's hook.
 */
#include "core/messages.h"

#include <cstdio>

#include "core/editor_state.h"
#include "core/hooks.h"
#include "core/language.h"

const char* error_text(uint8_t code) {
  for (const MessageRow& row : MESSAGES)
    if (row.code == code) return row.text;
  return nullptr;
}

void progress_text(const Progress& progress, int16_t buffer_no, char* out, int capacity) {
  // Without a text the line becomes an empty string, which progress_line_show still passes on.
  if (progress.text == nullptr) {
    if (capacity > 0) out[0] = '\0';
    return;
  }
  const char* text = translated(progress.text);
  switch (progress.names) {
    // The translation itself is the format here, so its placeholder must fit the argument; plain
    // texts go through "%s" instead.
    case PROGRESS_BUFFER: std::snprintf(out, capacity, text, buffer_no); break;
    case PROGRESS_FILE: std::snprintf(out, capacity, text, editor.sound.file_name); break;
    case PROGRESS_PLAIN: std::snprintf(out, capacity, "%s", text); break;
  }
}

void progress_line_show(const Progress& progress, int16_t buffer_no) {
  char text[64];
  progress_text(progress, buffer_no, text, sizeof text);
  editor.report.message_code = MSG_NONE;
  hook_progress_show(text);
}
