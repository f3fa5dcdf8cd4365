// The handlers of one main-loop pass, in the order they are offered the poll.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/editor_state.h"
#include "screen/panel_table.h"

// Which buttons a row answers: the left one alone, or either one alone.
enum ButtonRule : uint8_t { LEFT_ALONE, LEFT_OR_RIGHT_ALONE };

enum RowKind : uint8_t {
  ROW_HANDLER,      // tests its own areas (the markers): handler(buttons, x, y)
  ROW_COMMAND,      // action(buttons) when the rectangle, button and condition hold
  ROW_TOGGLE_UP,    // flag below its last choice -> the next one
  ROW_TOGGLE_DOWN,  // flag above 0 -> the one before
  ROW_SPIN_UP,      // number below 999 -> +1
  ROW_SPIN_DOWN,    // number above 1 -> -1
};

struct DispatchRow {
  RowKind kind;
  ScreenRect area = {};
  // The control whose own cell the area is (its command), so that a key
  // can find the rows it clicks; PANEL_ROWS for arrows and handlers.
  PanelRow control = PANEL_ROWS;
  ButtonRule buttons = LEFT_ALONE;
  // Toggles and conditional commands: the flag, and for a command the value
  // it must have (-1 = no condition).
  uint8_t EditorState::*flag = nullptr;
  int flag_value = -1;
  int choices = 0;                         // toggles: how many values the flag takes
  int16_t EditorState::*number = nullptr;  // spinners
  const ValueField* field = nullptr;       // toggles and spinners
  // Toggles: writes the flag's new value into the field.
  void (*redraw)(const ValueField& field, uint8_t value) = nullptr;
  void (*action)(uint16_t buttons, int x, int y) = nullptr;
};

extern const DispatchRow DISPATCH_TABLE[];
extern const size_t DISPATCH_TABLE_SIZE;

// Whether a row acts on this poll, as the table says (rectangle, button, condition).
bool dispatch_row_matches(const DispatchRow& row, uint16_t buttons, int x, int y);
// Runs the row when it matches; answers whether it acted.
bool dispatch_row_offer(const DispatchRow& row, uint16_t buttons, int x, int y);

// Set by the ENDE row, read at the end of the pass.
extern bool quit_requested;
