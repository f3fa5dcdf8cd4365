#include "shell/main_loop.h"

#include "core/editor_state.h"
#include "core/messages.h"
#include "platform/input.h"
#include "platform/mouse.h"
#include "screen/messages.h"
#include "shell/dispatch_table.h"
#include "shell/key_table.h"
#include "shell/shutdown.h"

namespace {

void format_texts() {
  format_length_text(static_cast<uint32_t>(editor.section_length));
  format_marker_texts();
}

}  // namespace

bool main_loop_pass(uint16_t buttons, int x, int y) {
  // One key or drop a pass, waiting here from whenever it came; its box
  // comes before the poll is offered, so that each answers for itself.
  InputEvent event;
  if (input_take(&event)) {
    format_texts();
    main_loop_take(event);
    if (editor.message_code != MSG_NONE) error_box();
  }
  format_texts();
  for (size_t row = 0; row < DISPATCH_TABLE_SIZE; ++row) dispatch_row_offer(DISPATCH_TABLE[row], buttons, x, y);

  // Below the wave area a press acts once; in it, holding the button drags.
  if (buttons != 0 && y > 284) {
    uint16_t held = buttons;
    int held_x = x, held_y = y;
    while (held != 0) mouse_poll(&held, &held_x, &held_y);
  }
  if (editor.message_code != MSG_NONE) error_box();
  return quit_requested;
}

void main_loop() {
  for (;;) {
    uint16_t buttons = 0;
    int x = 0, y = 0;
    mouse_poll(&buttons, &x, &y);
    if (main_loop_pass(buttons, x, y)) normal_end();
  }
}
