/*
 * Holds the panel's clickable areas as a table of rows and tests or runs one row against a mouse
 * poll. Small constexpr builders fill the rows, and macros write the up and down rows of a toggle
 * or spinner together. dispatch_row_offer asks dispatch_row_matches first, then calls the row's
 * action or steps a member of the shared editor state and redraws its field. Handler rows skip
 * that test and see each poll they are offered. Conditions are read when a row is offered, so a
 * row sees what earlier ones changed.
 */
#include "shell/dispatch_table.h"

#include "effects/effect_commands.h"
#include "platform/mouse.h"
#include "screen/fields.h"
#include "screen/help_screen.h"
#include "screen/markers.h"
#include "screen/wave_view.h"
#include "sound/sound_commands.h"
#include "formats/format_table.h"

// Stays set until main_loop_pass has asked end_confirmed; a refusal clears it, or the next pass
// would ask again.
bool quit_requested = false;

namespace {

// Adapts a command without parameters to the action signature; each command gets its own instance,
// so the table can hold a plain function pointer.
template <void (*Command)()>
void run(uint16_t, int, int) {
  Command();
}

// Only raises the flag, so the rest of the pass still runs before the program ends.
void request_quit(uint16_t, int, int) { quit_requested = true; }
void seconds_arrow(uint16_t, int, int) { show_length_in_seconds(); }
void bytes_arrow(uint16_t, int, int) { show_length_in_bytes(); }
// The buttons are handed on because the rate rows accept left or right, and rate_up receives which
// one it was.
void rate_up_arrow(uint16_t buttons, int, int) { rate_up(buttons); }
void rate_down_arrow(uint16_t buttons, int, int) { rate_down(buttons); }

// The area stays empty: the action does its own hit test, and dispatch_row_offer never looks at
// the rectangle.
constexpr DispatchRow handler(void (*action)(uint16_t, int, int)) { return {.kind = ROW_HANDLER, .action = action}; }

// A click on the control itself.
constexpr DispatchRow command(PanelRow control, void (*action)(uint16_t, int, int),
                              uint8_t EditorState::*flag = nullptr, int flag_value = -1) {
  // Setting the control is what lets click_control find this row for a key. A null flag, not the
  // -1, is what makes the command unconditional.
  return {.kind = ROW_COMMAND,
          .area = panel_command_area(control),
          .control = control,
          .flag = flag,
          .flag_value = flag_value,
          .action = action};
}

// A click on one of its arrow squares.
constexpr DispatchRow arrow(PanelRow control, ArrowSquare square, ButtonRule buttons,
                            void (*action)(uint16_t, int, int)) {
  // Also a ROW_COMMAND, but the control stays PANEL_ROWS, so a key that clicks the control does
  // not set off its arrows.
  return {.kind = ROW_COMMAND, .area = panel_square_area(control, square), .buttons = buttons, .action = action};
}

// The upper square steps the flag to its next value, the lower one back;
// neither goes past the ends.
constexpr DispatchRow toggle(PanelRow control, ArrowSquare square, uint8_t EditorState::*flag, int choices,
                             void (*redraw)(const ValueField&, uint8_t)) {
  // Designated initializers must follow the member order of DispatchRow, so reordering the struct
  // means reordering these too.
  return {.kind = square == SQUARE_UP ? ROW_TOGGLE_UP : ROW_TOGGLE_DOWN,
          .area = panel_square_area(control, square),
          .flag = flag,
          .choices = choices,
          .field = &panel_field(control),
          .redraw = redraw};
}

// The limits 1 and 999 are not stored in the row; dispatch_row_matches applies them to every
// spinner.
constexpr DispatchRow spinner(PanelRow control, ArrowSquare square, int16_t EditorState::*number) {
  return {.kind = square == SQUARE_UP ? ROW_SPIN_UP : ROW_SPIN_DOWN,
          .area = panel_square_area(control, square),
          .number = number,
          .field = &panel_field(control)};
}

// The scope toggles choose between the section (0) and the whole data (1).
constexpr int SCOPE_CHOICES = 2;

// The flag's value picks the format; loading and saving have separate texts, hence two redraw
// functions.
void load_format_redraw(const ValueField& field, uint8_t format) { field_redraw(field, sound_format(format).load_text); }
void save_format_redraw(const ValueField& field, uint8_t format) { field_redraw(field, sound_format(format).save_text); }

// Expands to two table rows parted by a comma, which a single function call could not supply.
#define TOGGLE(control, flag, choices, redraw)                           \
  toggle(control, SQUARE_UP, &EditorState::flag, choices, redraw),       \
      toggle(control, SQUARE_DOWN, &EditorState::flag, choices, redraw)
#define SCOPE_TOGGLE(control, flag) TOGGLE(control, flag, SCOPE_CHOICES, field_redraw_scope)
// The format toggles step through every row of the format table.
#define FORMAT_TOGGLE(control, flag, redraw) TOGGLE(control, flag, SOUND_FORMAT_COUNT, redraw)
#define SPINNER(control, number) \
  spinner(control, SQUARE_UP, &EditorState::number), spinner(control, SQUARE_DOWN, &EditorState::number)

}  // namespace

// PLAY, HALL, ECHO and RAUMKLANG have two command rows on the same area, told apart by flag values
// 1 and 0. click_control offers every row of a control without stopping at the first that acts, so
// these conditions must exclude each other. LOUDER, REVERSE and others have a scope toggle but one
// unconditional row: the table does not choose their scope.
const DispatchRow DISPATCH_TABLE[] = {
    handler(marke1_handler),
    handler(marke2_handler),
    SCOPE_TOGGLE(PANEL_HALL, scope_hall),
    SCOPE_TOGGLE(PANEL_ECHO, scope_echo),
    SCOPE_TOGGLE(PANEL_RAUMKLANG, scope_raumklang),
    SCOPE_TOGGLE(PANEL_PLAY, scope_play),
    SCOPE_TOGGLE(PANEL_LOUDER, scope_lauter),
    SCOPE_TOGGLE(PANEL_SOFTER, scope_leiser),
    SCOPE_TOGGLE(PANEL_FADE_IN, scope_einblenden),
    SCOPE_TOGGLE(PANEL_FADE_OUT, scope_ausblenden),
    SPINNER(PANEL_MIX, buffer_no_mix),
    FORMAT_TOGGLE(PANEL_LOAD, format_load, load_format_redraw),
    FORMAT_TOGGLE(PANEL_SAVE, format_save, save_format_redraw),
    SCOPE_TOGGLE(PANEL_REVERSE, scope_rueckwaerts),
    SCOPE_TOGGLE(PANEL_NOISE_FILTER, scope_rauschfilter),
    SPINNER(PANEL_STORE_BUFFER, buffer_no_store),
    SPINNER(PANEL_PLAY_BUFFER, buffer_no_play),
    SPINNER(PANEL_SAVE_BUFFER, buffer_no_save),
    SPINNER(PANEL_INSERT_BUFFER, buffer_no_insert),
    SPINNER(PANEL_OVERWRITE_BUFFER, buffer_no_overwrite),
    SPINNER(PANEL_APPEND_BUFFER, buffer_no_append),
    arrow(PANEL_LENGTH, SQUARE_UP, LEFT_ALONE, seconds_arrow),
    arrow(PANEL_LENGTH, SQUARE_DOWN, LEFT_ALONE, bytes_arrow),
    command(PANEL_VIEW_SECTION, run<zoom_to_section>),
    command(PANEL_PLAY_BUFFER, run<play_buffer_command>),
    command(PANEL_SAVE_BUFFER, run<save_buffer_command>),
    command(PANEL_VIEW_ALL, run<view_reset>),
    command(PANEL_REVERSE, run<reverse_command>),
    command(PANEL_CUT, run<cut_command>),
    command(PANEL_LOUDER, run<louder_command>),
    command(PANEL_SOFTER, run<softer_command>),
    command(PANEL_NOISE_FILTER, run<noise_filter_command>),
    command(PANEL_INSERT_BUFFER, run<insert_buffer_command>),
    command(PANEL_PLAY, run<play_whole_command>, &EditorState::scope_play, 1),
    command(PANEL_PLAY, run<play_section_command>, &EditorState::scope_play, 0),
    command(PANEL_APPEND_BUFFER, run<append_buffer_command>),
    arrow(PANEL_RATE, SQUARE_UP, LEFT_OR_RIGHT_ALONE, rate_up_arrow),
    arrow(PANEL_RATE, SQUARE_DOWN, LEFT_OR_RIGHT_ALONE, rate_down_arrow),
    command(PANEL_FLATTEN, run<flatten_command>),
    command(PANEL_OVERWRITE_BUFFER, run<overwrite_buffer_command>),
    command(PANEL_STORE_BUFFER, run<store_buffer_command>),
    command(PANEL_HALL, run<hall_whole>, &EditorState::scope_hall, 1),
    command(PANEL_ECHO, run<echo_whole>, &EditorState::scope_echo, 1),
    command(PANEL_RAUMKLANG, run<raumklang_whole>, &EditorState::scope_raumklang, 1),
    command(PANEL_HALL, run<hall_section>, &EditorState::scope_hall, 0),
    command(PANEL_ECHO, run<echo_section>, &EditorState::scope_echo, 0),
    command(PANEL_RAUMKLANG, run<raumklang_section>, &EditorState::scope_raumklang, 0),
    command(PANEL_FADE_IN, run<fade_in_command>),
    command(PANEL_FADE_OUT, run<fade_out_command>),
    command(PANEL_MIX, run<mix_command>),
    command(PANEL_PACK, run<pack_command>),
    command(PANEL_FASTER, run<faster_command>),
    command(PANEL_SLOWER, run<slower_command>),
    command(PANEL_SAVE, run<save_file_command>),
    command(PANEL_END, request_quit),
    command(PANEL_HELP, run<help_screen>),
    command(PANEL_LOAD, run<load_command>),
};

// Has to stand where the array is defined, since the header declares it without a size.
const size_t DISPATCH_TABLE_SIZE = sizeof DISPATCH_TABLE / sizeof DISPATCH_TABLE[0];

bool dispatch_row_matches(const DispatchRow& row, uint16_t buttons, int x, int y) {
  // Compares the whole button state, so left and right held together satisfy neither rule.
  const bool button_ok =
      row.buttons == LEFT_ALONE ? buttons == MOUSE_LEFT : (buttons == MOUSE_LEFT || buttons == MOUSE_RIGHT);
  if (!button_ok || !rect_contains(row.area, x, y)) return false;
  switch (row.kind) {
    // Handlers decide for themselves, so no match can be told from the row.
    case ROW_HANDLER: return false;
    // With scope_hall at 1, hall_whole matches and hall_section does not.
    case ROW_COMMAND: return row.flag == nullptr || editor.*row.flag == row.flag_value;
    // With two choices, 0 gives 1 < 2 and may step; 1 gives 2 < 2 and may not. The sum is an int,
    // so it cannot wrap at 255.
    case ROW_TOGGLE_UP: return editor.*row.flag + 1 < row.choices;
    case ROW_TOGGLE_DOWN: return editor.*row.flag > 0;
    // 998 may still step to 999, where the upper square stops matching.
    case ROW_SPIN_UP: return editor.*row.number < 999;
    case ROW_SPIN_DOWN: return editor.*row.number > 1;
  }
  return false;
}

// Toggles and spinners draw with the pointer left as it is.
bool dispatch_row_offer(const DispatchRow& row, uint16_t buttons, int x, int y) {
  // Comes before the match test, which would refuse every handler. The answer is true whatever the
  // handler did with the poll.
  if (row.kind == ROW_HANDLER) {
    row.action(buttons, x, y);
    return true;
  }
  if (!dispatch_row_matches(row, buttons, x, y)) return false;
  switch (row.kind) {
    case ROW_COMMAND: row.action(buttons, x, y); break;
    case ROW_TOGGLE_UP:
    case ROW_TOGGLE_DOWN: {
      // The match above rules out a step below 0, which would wrap the unsigned flag to 255.
      editor.*row.flag += row.kind == ROW_TOGGLE_UP ? 1 : -1;
      // Redrawn after the step, so the field shows the new value.
      row.redraw(*row.field, editor.*row.flag);
      break;
    }
    case ROW_SPIN_UP:
    case ROW_SPIN_DOWN:
      editor.*row.number += row.kind == ROW_SPIN_UP ? 1 : -1;
      field_redraw_number(*row.field, editor.*row.number);
      break;
    case ROW_HANDLER: break;
  }
  return true;
}
