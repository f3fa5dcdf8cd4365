#include "shell/key_table.h"

#include <iterator>

#include "platform/mouse.h"
#include "shell/dispatch_table.h"
#include "sound/history_commands.h"
#include "sound/loading.h"

namespace {

constexpr KeyStroke key(KeyCode code, uint8_t modifiers = MODIFIER_NONE) { return {code, modifiers}; }
constexpr KeyCode letter(char small) { return static_cast<KeyCode>(KEY_A + (small - 'a')); }

constexpr KeyRow clicks(KeyStroke stroke, PanelRow control) { return {stroke, control, nullptr}; }
constexpr KeyRow runs(KeyStroke stroke, void (*command)()) { return {stroke, PANEL_ROWS, command}; }

// The control's command rows see a left click inside its area, as the
// pass would offer it: the row whose condition holds acts (Space plays the
// section or the whole sound as the Hören arrows say), with the refusals,
// boxes and progress lines of the click. Nothing is held, so nothing waits
// for a release.
void click_control(PanelRow control) {
  const ScreenRect area = panel_command_area(control);
  const int x = (area.x1 + area.x2) / 2;
  const int y = (area.y1 + area.y2) / 2;
  for (size_t row = 0; row < DISPATCH_TABLE_SIZE; ++row)
    if (DISPATCH_TABLE[row].kind == ROW_COMMAND && DISPATCH_TABLE[row].control == control)
      dispatch_row_offer(DISPATCH_TABLE[row], MOUSE_LEFT, x, y);
}

}  // namespace

// Esc and Return have no row here: they answer the windows that open over
// the main screen (the error box, the help, the file dialog, playback).
const KeyRow MAIN_LOOP_KEYS[] = {
    runs(key(letter('z'), MODIFIER_CTRL), undo_command),
    runs(key(letter('y'), MODIFIER_CTRL), redo_command),
    runs(key(letter('z'), MODIFIER_CTRL | MODIFIER_SHIFT), redo_command),
    clicks(key(KEY_SPACE), PANEL_PLAY),
    clicks(key(KEY_F1), PANEL_HELP),
    clicks(key(letter('o'), MODIFIER_CTRL), PANEL_LOAD),
    clicks(key(letter('s'), MODIFIER_CTRL), PANEL_SAVE),
};

const size_t MAIN_LOOP_KEY_COUNT = std::size(MAIN_LOOP_KEYS);

void main_loop_take(const InputEvent& event) {
  if (event.kind == INPUT_DROP) {
    load_dropped_file(event.host_path.c_str());
    return;
  }
  for (const KeyRow& row : MAIN_LOOP_KEYS) {
    if (row.stroke != event.stroke) continue;
    if (row.command != nullptr)
      row.command();
    else
      click_control(row.control);
    return;
  }
}
