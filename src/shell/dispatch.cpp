/*
 * Turns mouse polls and keys into changes of the panel and runs of commands, led by the rows of
 * CONTROLS. A poll is offered to the controls in table order; an arrow square is tried before the
 * cell around it, and a hit either steps a value in editor.panel or runs the row's action or
 * command. control_click sends most keys down the same path as a left click in the middle of the
 * control's area, so that the same limits hold for both.
 */
#include "shell/dispatch.h"

#include "core/command_frame.h"
#include "core/editor_state.h"
#include "formats/format_table.h"
#include "platform/mouse.h"
#include "screen/fields.h"
#include "shell/refresh.h"

namespace {

// The choices of a scope toggle and of the format toggles; the spinners'
// numbers.
constexpr int SCOPE_CHOICES = 2;
constexpr int16_t LOWEST_BUFFER = 1;
constexpr int16_t HIGHEST_BUFFER = 999;

// Compares the whole button state, not single bits: both buttons held together fit neither rule.
bool button_fits(ButtonRule rule, uint16_t buttons) {
  return rule == LEFT_ALONE ? buttons == MOUSE_LEFT : (buttons == MOUSE_LEFT || buttons == MOUSE_RIGHT);
}

bool on_square(const ControlRow& row, ArrowSquare square, int x, int y) {
  return rect_contains(panel_square_area(row.panel, square), x, y);
}

bool on_cell(const ControlRow& row, int x, int y) { return rect_contains(panel_command_area(row.panel), x, y); }

// Which arrow square of the control the poll hits, if any: -1 for none.
int square_hit(const ControlRow& row, uint16_t buttons, int x, int y, ButtonRule rule = LEFT_ALONE) {
  if (!panel_has_squares(row.panel) || !button_fits(rule, buttons)) return -1;
  if (on_square(row, SQUARE_UP, x, y)) return SQUARE_UP;
  if (on_square(row, SQUARE_DOWN, x, y)) return SQUARE_DOWN;
  return -1;
}

uint8_t format_choices(const ControlRow& row) { return row.format_is_save ? SAVE_FORMAT_COUNT : LOAD_FORMAT_COUNT; }

// Whether the toggle or spinner can step that way: none goes past its ends.
bool can_step(const ControlRow& row, Control control, int square) {
  // A step up needs a next choice: with 2 scopes, 0 + 1 < 2 lets the first go on, 1 + 1 < 2 stops
  // the second. step checks nothing itself, so this has to be asked first.
  const bool up = square == SQUARE_UP;
  const PanelState& panel = editor.panel;
  switch (row.kind) {
    case CONTROL_SCOPED: return up ? panel.scope[control] + 1 < SCOPE_CHOICES : panel.scope[control] > 0;
    case CONTROL_BUFFER:
      return up ? panel.buffer_no[control] < HIGHEST_BUFFER : panel.buffer_no[control] > LOWEST_BUFFER;
    case CONTROL_FORMAT: return up ? panel.*row.format + 1 < format_choices(row) : panel.*row.format > 0;
    case CONTROL_STEPS: return true;
    default: return false;
  }
}

// Toggles and spinners draw with the pointer left as it is.
void step(const ControlRow& row, Control control, int square) {
  const int by = square == SQUARE_UP ? 1 : -1;
  PanelState& panel = editor.panel;
  switch (row.kind) {
    case CONTROL_SCOPED:
      panel.scope[control] = static_cast<Scope>(panel.scope[control] + by);
      field_redraw_scope(row.panel.field, panel.scope[control]);
      break;
    case CONTROL_BUFFER:
      panel.buffer_no[control] = static_cast<int16_t>(panel.buffer_no[control] + by);
      field_redraw_number(row.panel.field, panel.buffer_no[control]);
      break;
    case CONTROL_FORMAT: {
      panel.*row.format = static_cast<uint8_t>(panel.*row.format + by);
      const uint8_t state = panel.*row.format;
      field_redraw(row.panel.field, row.format_is_save ? save_format(state).text : load_format(state).text);
      break;
    }
    default: break;
  }
}

// Scope and buffer number are read for every kind of control; PANEL_SLOTS has room for all of
// them, so the index holds for controls without a cell too.
CommandCall call_of(const ControlRow& row, Control control, uint16_t buttons) {
  return {editor.panel.scope[control], editor.panel.buffer_no[control], row.progress, buttons, row.request};
}

// The control's own command: for a scoped one, that of the scope it shows.
void run(const ControlRow& row, Control control, uint16_t buttons) {
  const CommandCall call = call_of(row, control, buttons);
  if (row.action != nullptr) {
    row.action(call);
    return;
  }
  // Some rows, such as Lauter, name the same frame for both scopes; the scope in the call then
  // tells them apart.
  const bool section = row.kind == CONTROL_SCOPED && editor.panel.scope[control] == SCOPE_SECTION;
  const CommandFrame* frame = section ? row.section : row.whole;
  if (frame != nullptr) command_run(*frame, call);
}

// CONTROL_STEPS is left out: its cell around the squares does nothing.
bool commands_on_cell(const ControlRow& row) {
  return row.kind == CONTROL_PLAIN || row.kind == CONTROL_SCOPED || row.kind == CONTROL_BUFFER ||
         row.kind == CONTROL_FORMAT;
}

}  // namespace

bool control_matches(Control control, uint16_t buttons, int x, int y) {
  const ControlRow& row = CONTROLS[control];
  // A marker takes clicks too, but its handler tests and moves in one, so it cannot be asked here
  // without moving it.
  if (row.kind == CONTROL_MARKER || row.kind == CONTROL_LABEL || row.kind == CONTROL_KEY_ONLY ||
      row.kind == CONTROL_KEY_SQUARE)
    return false;
  const int square = square_hit(row, buttons, x, y, row.kind == CONTROL_STEPS ? row.step_buttons : LEFT_ALONE);
  // A hit on a square is settled here, even at the end of the range: with the buffer at 999 the
  // upper square answers false, and the click does not fall through to the cell's command.
  if (square >= 0) return can_step(row, control, square);
  return commands_on_cell(row) && buttons == MOUSE_LEFT && on_cell(row, x, y);
}

bool control_offer(Control control, uint16_t buttons, int x, int y) {
  const ControlRow& row = CONTROLS[control];
  if (row.kind == CONTROL_MARKER) return row.pointer(buttons, x, y);
  if (!control_matches(control, buttons, x, y)) return false;
  const int square = square_hit(row, buttons, x, y, row.kind == CONTROL_STEPS ? row.step_buttons : LEFT_ALONE);
  // A CONTROL_STEPS row matches on its squares alone, so `square` is not -1 here and can index the
  // two actions.
  if (row.kind == CONTROL_STEPS)
    row.steps[square](call_of(row, control, buttons));
  else if (square >= 0)
    step(row, control, square);
  else
    run(row, control, buttons);
  return true;
}

void dispatch_poll(uint16_t buttons, int x, int y) {
  // The loop does not stop at a hit: later controls get the same poll and see the state the
  // earlier ones left, with the screen refreshed after each that took it.
  for (int control = 0; control < CONTROL_COUNT; ++control)
    if (control_offer(static_cast<Control>(control), buttons, x, y)) screen_refresh();
}

void control_click(Control control) {
  const ControlRow& row = CONTROLS[control];
  if (row.kind == CONTROL_KEY_ONLY) {
    // Run directly, since control_matches refuses controls without a cell.
    run(row, control, MOUSE_LEFT);
  } else if (row.kind == CONTROL_KEY_SQUARE) {
    const ScreenRect square = panel_square_area(CONTROLS[row.target].panel, row.square);
    // A square from 480,315 to 495,330 is clicked at 487,322, and the target's own handler or
    // limits decide what comes of it.
    control_offer(row.target, MOUSE_LEFT, (square.x1 + square.x2) / 2, (square.y1 + square.y2) / 2);
  } else {
    const ScreenRect area = panel_command_area(row.panel);
    control_offer(control, MOUSE_LEFT, (area.x1 + area.x2) / 2, (area.y1 + area.y2) / 2);
  }
  screen_refresh();
}

// Steps without pointer or button; at the end of the range nothing is changed or drawn.
bool control_step(Control control, ArrowSquare square) {
  const ControlRow& row = CONTROLS[control];
  if (!can_step(row, control, square)) return false;
  step(row, control, square);
  return true;
}

Control control_of_key(KeyStroke stroke) {
  for (int control = 0; control < CONTROL_COUNT; ++control)
    for (const KeyStroke& key : CONTROLS[control].keys)
      if (key.key != KEY_NONE && key == stroke) return static_cast<Control>(control);
  // No control has this key. The caller must check for it, since control_click would index one
  // past the table.
  return CONTROL_COUNT;
}
