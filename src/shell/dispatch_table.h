// The handlers of one main-loop pass, in the order they are offered the poll.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/editor_state.h"
#include "screen/fields.h"

enum ButtonRule : uint8_t { BUTTON_LEFT, BUTTON_LEFT_OR_RIGHT };

enum RowKind : uint8_t {
  ROW_HANDLER,      // tests its own areas (the markers): handler(buttons, x, y)
  ROW_COMMAND,      // action(buttons) when the rectangle, button and condition hold
  ROW_TOGGLE_UP,    // flag 0 -> 1
  ROW_TOGGLE_DOWN,  // flag 1 -> 0
  ROW_SPIN_UP,      // number below 999 -> +1
  ROW_SPIN_DOWN,    // number above 1 -> -1
};

enum ToggleText : uint8_t { TEXT_SCOPE, TEXT_FORMAT };

struct DispatchRow {
  RowKind kind;
  int x1, x2, y1, y2;
  ButtonRule buttons;
  // Toggles and conditional commands: the flag and the value it must have
  // (commands: -1 = no condition).
  uint8_t EditorState::*flag;
  int flag_value;
  ToggleText toggle_text;
  int16_t EditorState::*number;  // spinners
  const ValueField* field;       // toggles and spinners
  void (*action)(uint16_t buttons, int x, int y);
};

extern const DispatchRow DISPATCH_TABLE[];
extern const size_t DISPATCH_TABLE_SIZE;

// Whether a row acts on this poll, as the table says (rectangle, button, condition).
bool dispatch_row_matches(const DispatchRow& row, uint16_t buttons, int x, int y);
// Runs the row when it matches; answers whether it acted.
bool dispatch_row_offer(const DispatchRow& row, uint16_t buttons, int x, int y);

// Set by the ENDE row, read at the end of the pass.
extern bool quit_requested;
