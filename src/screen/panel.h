// What a control of the main screen's panel looks like: its framed cell,
// its label lines, its red arrow squares and its light-blue value field,
// and where a click on it acts. The rows themselves stand in the control
// table (shell/control_table.h), beside what each control does, so a
// control is described once.
#pragma once
#include <cstdint>

#include "platform/graphics.h"
#include "screen/screen_rect.h"

// A light-blue bar with a yellow text on top.
struct ValueField {
  int x1, y1, x2, y2;  // the bar
  int text_x, text_y;  // where the text starts
};

struct PanelText {
  int x, y;
  const char* text;  // nullptr: no line
};

constexpr int PANEL_TEXT_LINES = 5;

struct PanelControl {
  ScreenRect cell;
  // Yellow label lines; the arrows in them stand inside the arrow squares.
  PanelText lines[PANEL_TEXT_LINES];
  ScreenRect squares[2];  // none when x2 is 0
  ValueField field;       // none when x2 is 0
};

// The two arrow squares of a control: one above the other, or side by side.
enum ArrowSquare : uint8_t { SQUARE_UP = 0, SQUARE_DOWN = 1, SQUARE_LEFT = 0, SQUARE_RIGHT = 1 };

namespace panel_layout {

constexpr int PANEL_TOP = 300;
constexpr int CELL_WIDTH = 120;
constexpr int CELL_HEIGHT = 30;
constexpr int SQUARE_SIZE = 15;
constexpr int LAST_X = SCREEN_WIDTH - 1;
constexpr int LAST_Y = SCREEN_HEIGHT - 1;

// The cells of the first four columns, six to a column; the last row is a
// pixel shorter, as the screen ends there.
constexpr ScreenRect cell(int column, int row) {
  const int bottom = PANEL_TOP + CELL_HEIGHT * (row + 1);
  return {CELL_WIDTH * column, PANEL_TOP + CELL_HEIGHT * row, CELL_WIDTH * (column + 1),
          bottom > LAST_Y ? LAST_Y : bottom};
}

// A control with a value field below its name has its two arrow squares at
// the right of its cell, one above the other.
constexpr PanelControl arrows(ScreenRect cell, PanelText name, PanelText second, ValueField field) {
  const int x = cell.x2 - SQUARE_SIZE;
  const int middle = cell.y1 + SQUARE_SIZE;
  return {cell, {name, second}, {{x, cell.y1, x + SQUARE_SIZE, middle}, {x, middle, x + SQUARE_SIZE, cell.y2}}, field};
}

constexpr PanelControl two_lines(ScreenRect cell, PanelText first, PanelText second) {
  return {cell, {first, second}, {}, {}};
}

// The texts a scope field and a buffer number field start with.
constexpr const char* SECTION = " Ausschnitt  \x19";
constexpr const char* BUFFER = " Puffer 001  \x19";

// A control of the four columns with a scope toggle: its name (up arrow
// included) over " Ausschnitt", the value field under the name.
constexpr PanelControl scoped(ScreenRect cell, const char* name) {
  return arrows(cell, {cell.x1 + 6, cell.y1 + 5, name}, {cell.x1 + 6, cell.y1 + 19, SECTION},
                {cell.x1 + 10, cell.y1 + 16, cell.x1 + 95, cell.y2 - 1, cell.x1 + 10, cell.y1 + 19});
}

// A control with a buffer spinner: its name over " Puffer 001", the value
// field holding the number only.
constexpr PanelControl buffered(ScreenRect cell, const char* name) {
  return arrows(cell, {cell.x1 + 6, cell.y1 + 5, name}, {cell.x1 + 6, cell.y1 + 19, BUFFER},
                {cell.x1 + 66, cell.y1 + 16, cell.x1 + 95, cell.y2 - 1, cell.x1 + 70, cell.y1 + 19});
}

}  // namespace panel_layout

constexpr bool panel_has_squares(const PanelControl& control) { return control.squares[0].x2 != 0; }
constexpr bool panel_has_field(const PanelControl& control) { return control.field.x2 != 0; }

// Inside a frame: its line is not part of the control, except at the
// screen's edge, where no neighbour shares it and a click on the last column
// or row still belongs to the control.
constexpr ScreenRect inside_frame(ScreenRect rect) {
  return {rect.x1 + 1, rect.y1 + 1, rect.x2 == panel_layout::LAST_X ? rect.x2 : rect.x2 - 1,
          rect.y2 == panel_layout::LAST_Y ? rect.y2 : rect.y2 - 1};
}

// Where a click on the control itself acts: inside its cell, left of its
// arrow squares.
constexpr ScreenRect panel_command_area(const PanelControl& control) {
  ScreenRect area = inside_frame(control.cell);
  if (panel_has_squares(control)) area.x2 = control.squares[0].x1 - 1;
  return area;
}

constexpr ScreenRect panel_square_area(const PanelControl& control, ArrowSquare square) {
  return inside_frame(control.squares[square]);
}
