#include "shell/dispatch_table.h"

#include "effects/effect_commands.h"
#include "screen/help_screen.h"
#include "screen/markers.h"
#include "screen/wave_view.h"
#include "sound/sound_commands.h"

bool quit_requested = false;

namespace {

template <void (*Command)()>
void run(uint16_t, int, int) {
  Command();
}

void request_quit(uint16_t, int, int) { quit_requested = true; }
void seconds_arrow(uint16_t, int, int) { show_length_in_seconds(); }
void bytes_arrow(uint16_t, int, int) { show_length_in_bytes(); }
void rate_up_arrow(uint16_t buttons, int, int) { rate_up(buttons); }
void rate_down_arrow(uint16_t buttons, int, int) { rate_down(buttons); }

constexpr DispatchRow handler(void (*action)(uint16_t, int, int)) {
  return {ROW_HANDLER, 0, 0, 0, 0, BUTTON_LEFT, nullptr, -1, TEXT_SCOPE, nullptr, nullptr, action};
}

constexpr DispatchRow command(int x1, int x2, int y1, int y2, void (*action)(uint16_t, int, int),
                              uint8_t EditorState::*flag = nullptr, int flag_value = -1) {
  return {ROW_COMMAND, x1, x2, y1, y2, BUTTON_LEFT, flag, flag_value, TEXT_SCOPE, nullptr, nullptr, action};
}

constexpr DispatchRow either_button(int x1, int x2, int y1, int y2, void (*action)(uint16_t, int, int)) {
  return {ROW_COMMAND, x1, x2, y1, y2, BUTTON_LEFT_OR_RIGHT, nullptr, -1, TEXT_SCOPE, nullptr, nullptr, action};
}

// A toggle's two arrow squares: the upper one at y, the lower one 15 rows further.
constexpr DispatchRow toggle(bool up, int x, int y, uint8_t EditorState::*flag, const ValueField* field,
                             ToggleText text = TEXT_SCOPE) {
  const int top = up ? y : y + 15;
  return {up ? ROW_TOGGLE_UP : ROW_TOGGLE_DOWN, x, x + 13, top, top + 13, BUTTON_LEFT,
          flag, up ? 0 : 1, text, nullptr, field, nullptr};
}

constexpr DispatchRow spinner(bool up, int x, int y, int16_t EditorState::*number, const ValueField* field) {
  const int top = up ? y : y + 15;
  return {up ? ROW_SPIN_UP : ROW_SPIN_DOWN, x, x + 13, top, top + 13, BUTTON_LEFT,
          nullptr, -1, TEXT_SCOPE, number, field, nullptr};
}

#define TOGGLE(x, y, flag, field, ...) \
  toggle(true, x, y, &EditorState::flag, &field, ##__VA_ARGS__), \
  toggle(false, x, y, &EditorState::flag, &field, ##__VA_ARGS__)
#define SPINNER(x, y, number, field) \
  spinner(true, x, y, &EditorState::number, &field), spinner(false, x, y, &EditorState::number, &field)

}  // namespace

const DispatchRow DISPATCH_TABLE[] = {
    handler(marke1_handler),
    handler(marke2_handler),
    TOGGLE(106, 361, scope_hall, FIELD_SCOPE_HALL),
    TOGGLE(106, 391, scope_echo, FIELD_SCOPE_ECHO),
    TOGGLE(106, 421, scope_raumklang, FIELD_SCOPE_RAUMKLANG),
    TOGGLE(106, 451, scope_play, FIELD_SCOPE_PLAY),
    TOGGLE(226, 361, scope_lauter, FIELD_SCOPE_LAUTER),
    TOGGLE(226, 391, scope_leiser, FIELD_SCOPE_LEISER),
    TOGGLE(226, 421, scope_einblenden, FIELD_SCOPE_EINBLENDEN),
    TOGGLE(226, 451, scope_ausblenden, FIELD_SCOPE_AUSBLENDEN),
    SPINNER(586, 361, buffer_no_mix, FIELD_BUFFER_MIX),
    TOGGLE(586, 421, format_load, FIELD_FORMAT_LOAD, TEXT_FORMAT),
    TOGGLE(586, 451, format_save, FIELD_FORMAT_SAVE, TEXT_FORMAT),
    TOGGLE(346, 361, scope_rueckwaerts, FIELD_SCOPE_RUECKWAERTS),
    TOGGLE(346, 391, scope_rauschfilter, FIELD_SCOPE_RAUSCHFILTER),
    SPINNER(346, 421, buffer_no_store, FIELD_BUFFER_STORE),
    SPINNER(346, 451, buffer_no_play, FIELD_BUFFER_PLAY),
    SPINNER(466, 361, buffer_no_save, FIELD_BUFFER_SAVE),
    SPINNER(466, 391, buffer_no_insert, FIELD_BUFFER_INSERT),
    SPINNER(466, 421, buffer_no_overwrite, FIELD_BUFFER_OVERWRITE),
    SPINNER(466, 451, buffer_no_append, FIELD_BUFFER_APPEND),
    command(626, 639, 331, 344, seconds_arrow),
    command(626, 639, 346, 359, bytes_arrow),
    command(1, 119, 331, 359, run<zoom_to_section>),
    command(241, 344, 451, 479, run<play_buffer_command>),
    command(361, 464, 361, 389, run<save_buffer_command>),
    command(1, 119, 301, 329, run<view_reset>),
    command(241, 344, 361, 389, run<reverse_command>),
    command(121, 239, 331, 359, run<cut_command>),
    command(121, 224, 361, 389, run<louder_command>),
    command(121, 224, 391, 419, run<softer_command>),
    command(241, 344, 391, 419, run<noise_filter_command>),
    command(361, 464, 391, 419, run<insert_buffer_command>),
    command(1, 104, 451, 479, run<play_whole_command>, &EditorState::scope_play, 1),
    command(1, 104, 451, 479, run<play_section_command>, &EditorState::scope_play, 0),
    command(361, 464, 451, 479, run<append_buffer_command>),
    either_button(586, 599, 391, 404, rate_up_arrow),
    either_button(586, 599, 406, 419, rate_down_arrow),
    command(121, 239, 301, 329, run<flatten_command>),
    command(361, 464, 421, 449, run<overwrite_buffer_command>),
    command(241, 344, 421, 449, run<store_buffer_command>),
    command(1, 104, 361, 389, run<hall_whole>, &EditorState::scope_hall, 1),
    command(1, 104, 391, 419, run<echo_whole>, &EditorState::scope_echo, 1),
    command(1, 104, 421, 449, run<raumklang_whole>, &EditorState::scope_raumklang, 1),
    command(1, 104, 361, 389, run<hall_section>, &EditorState::scope_hall, 0),
    command(1, 104, 391, 419, run<echo_section>, &EditorState::scope_echo, 0),
    command(1, 104, 421, 449, run<raumklang_section>, &EditorState::scope_raumklang, 0),
    command(121, 224, 421, 449, run<fade_in_command>),
    command(121, 224, 451, 479, run<fade_out_command>),
    command(481, 584, 361, 389, run<mix_command>),
    command(361, 479, 301, 329, run<pack_command>),
    command(241, 359, 331, 359, run<faster_command>),
    command(241, 359, 301, 329, run<slower_command>),
    command(481, 584, 451, 479, run<save_file_command>),
    command(601, 639, 421, 479, request_quit),
    command(601, 639, 361, 419, run<help_screen>),
    command(481, 584, 421, 449, run<load_command>),
};

const size_t DISPATCH_TABLE_SIZE = sizeof DISPATCH_TABLE / sizeof DISPATCH_TABLE[0];

bool dispatch_row_matches(const DispatchRow& row, uint16_t buttons, int x, int y) {
  const bool button_ok = row.buttons == BUTTON_LEFT ? buttons == 1 : (buttons == 1 || buttons == 2);
  if (!button_ok || x < row.x1 || x > row.x2 || y < row.y1 || y > row.y2) return false;
  switch (row.kind) {
    case ROW_HANDLER: return false;
    case ROW_COMMAND: return row.flag == nullptr || editor.*row.flag == row.flag_value;
    case ROW_TOGGLE_UP:
    case ROW_TOGGLE_DOWN: return editor.*row.flag == row.flag_value;
    case ROW_SPIN_UP: return editor.*row.number < 999;
    case ROW_SPIN_DOWN: return editor.*row.number > 1;
  }
  return false;
}

// Toggles and spinners draw with the pointer left as it is.
bool dispatch_row_offer(const DispatchRow& row, uint16_t buttons, int x, int y) {
  if (row.kind == ROW_HANDLER) {
    row.action(buttons, x, y);
    return true;
  }
  if (!dispatch_row_matches(row, buttons, x, y)) return false;
  switch (row.kind) {
    case ROW_COMMAND: row.action(buttons, x, y); break;
    case ROW_TOGGLE_UP:
    case ROW_TOGGLE_DOWN: {
      const uint8_t value = row.kind == ROW_TOGGLE_UP ? 1 : 0;
      editor.*row.flag = value;
      if (row.toggle_text == TEXT_FORMAT)
        field_redraw_format(*row.field, value);
      else
        field_redraw_scope(*row.field, value);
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
