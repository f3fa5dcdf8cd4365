// Running the editor's controls in-process as the main loop runs them: a
// command through its control (with the control's scope, buffer number and
// progress line) and the screen following it.
#pragma once
#include <string>

#include "core/editor_state.h"
#include "core/view.h"
#include "platform/mouse.h"
#include "screen/fields.h"
#include "screen/main_screen.h"
#include "shell/control_actions.h"
#include "shell/dispatch.h"
#include "shell/main_loop.h"
#include "shell/refresh.h"

// The control's command on the given scope, as a click on its cell with
// its toggle set so.
inline void run_scoped(Control control, Scope scope) {
  editor.panel.scope[control] = scope;
  control_click(control);
}

// Anzeige Alles: the whole sound in view and drawn, markers at both ends.
inline void show_whole_view() {
  view_show_all();
  screen_refresh();
}

// Anzeige Ausschnitt: the section becomes the view.
inline void zoom_and_draw() {
  view_zoom_to_section();
  screen_refresh();
}

// A poll offered to a marker's own handler, and the screen following it.
inline void marker_poll(Control marker, uint16_t buttons, int x, int y) {
  if (CONTROLS[marker].pointer(buttons, x, y)) screen_refresh();
}

inline const ValueField& panel_field(Control control) { return CONTROLS[control].panel.field; }

// The length field's text as it shows now.
inline std::string shown_length() {
  char text[LENGTH_TEXT_SIZE];
  length_text(text);
  return text;
}

// A control's own step (an arrow of the length or rate field) with the
// buttons of its click, and the screen following it.
inline void act(ControlAction action, uint16_t buttons = MOUSE_LEFT) {
  action({.buttons = buttons});
  screen_refresh();
}

// The main screen as the start draws it, the panel's toggles and spinners
// at their first values.
inline void draw_main_screen_as_started() {
  draw_main_screen(PANEL, {panel_field(CONTROL_LENGTH), panel_field(CONTROL_MARK1), panel_field(CONTROL_MARK2)});
  panel_state_reset();
}
