#include "shell/main_loop.h"

#include "core/command_frame.h"
#include "core/editor_state.h"
#include "core/hooks.h"
#include "core/messages.h"
#include "platform/mouse.h"
#include "screen/messages.h"
#include "shell/control_actions.h"
#include "shell/dispatch.h"
#include "shell/refresh.h"
#include "sound/sound_commands.h"

void load_dropped_file(const char* host_path) {
  command_run(LOAD_DROPPED, {.request = host_path});
  screen_refresh();
}

void main_loop_take(const InputEvent& event) {
  if (event.kind == INPUT_DROP) {
    load_dropped_file(event.host_path.c_str());
    return;
  }
  if (event.kind == INPUT_WHEEL) {
    wheel_turned(event.wheel);
    screen_refresh();
    return;
  }
  const Control control = control_of_key(event.stroke);
  if (control != CONTROL_COUNT) control_click(control);
}

bool main_loop_pass(uint16_t buttons, int x, int y) {
  // One key or drop a pass, waiting here from whenever it came; its box
  // comes before the poll is offered, so that each answers for itself.
  InputEvent event;
  const bool taken = input_take(&event);
  if (taken || buttons != 0) screen_note_clear();
  if (taken) {
    main_loop_take(event);
    if (editor.report.message_code != MSG_NONE) error_box();
  }
  dispatch_poll(buttons, x, y);

  // Below the wave area a press acts once; in it, holding the button drags.
  if (buttons != 0 && y > 284) {
    uint16_t held = buttons;
    int held_x = x, held_y = y;
    while (held != 0) mouse_poll(&held, &held_x, &held_y);
  }
  if (editor.report.message_code != MSG_NONE) error_box();
  if (quit_requested && !end_confirmed()) quit_requested = false;
  return quit_requested;
}

void main_loop() {
  for (;;) {
    uint16_t buttons = 0;
    int x = 0, y = 0;
    mouse_poll(&buttons, &x, &y);
    if (main_loop_pass(buttons, x, y)) hook_program_end(END_ENDE);
  }
}
