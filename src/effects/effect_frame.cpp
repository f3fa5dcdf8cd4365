/*
 * Orders the screen steps around an effect: message code before progress line, view reset before
 * that line is cleared.
 */
#include "effects/effect_frame.h"

#include "core/editor_state.h"
#include "core/messages.h"
#include "screen/messages.h"
#include "screen/wave_view.h"

void effect_progress(uint8_t code) {
  editor.message_code = code;
  progress_show();
}

void effect_done() {
  view_reset();
  progress_clear();
}

void effect_file_error() { editor.message_code = MSG_FILE_ERROR; }
