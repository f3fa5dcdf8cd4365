// The control panel of the main screen, one row per control: its framed
// cell, its label lines, its red arrow squares and its light-blue value
// field. The main screen draws the panel from these rows and the dispatch
// table takes its hit areas from them, so a control is described once.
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
  ValueField field;      // none when x2 is 0
};

// The two arrow squares of a control: one above the other, or side by side.
enum ArrowSquare : uint8_t { SQUARE_UP = 0, SQUARE_DOWN = 1, SQUARE_LEFT = 0, SQUARE_RIGHT = 1 };

enum PanelRow : uint8_t {
  PANEL_VIEW_ALL, PANEL_VIEW_SECTION, PANEL_HALL, PANEL_ECHO, PANEL_RAUMKLANG, PANEL_PLAY,
  PANEL_FLATTEN, PANEL_CUT, PANEL_LOUDER, PANEL_SOFTER, PANEL_FADE_IN, PANEL_FADE_OUT,
  PANEL_SLOWER, PANEL_FASTER, PANEL_REVERSE, PANEL_NOISE_FILTER, PANEL_STORE_BUFFER, PANEL_PLAY_BUFFER,
  PANEL_PACK, PANEL_UNUSED, PANEL_SAVE_BUFFER, PANEL_INSERT_BUFFER, PANEL_OVERWRITE_BUFFER, PANEL_APPEND_BUFFER,
  PANEL_MARK1, PANEL_MARK2, PANEL_LENGTH, PANEL_MIX, PANEL_RATE, PANEL_LOAD, PANEL_SAVE, PANEL_HELP, PANEL_END,
  PANEL_ROWS
};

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
  return {cell,
          {name, second},
          {{x, cell.y1, x + SQUARE_SIZE, middle}, {x, middle, x + SQUARE_SIZE, cell.y2}},
          field};
}

constexpr PanelControl two_lines(ScreenRect cell, PanelText first, PanelText second) {
  return {cell, {first, second}, {}, {}};
}

// The texts a scope field and a buffer number field start with.
constexpr const char* SECTION = " Ausschnitt  \x19";
constexpr const char* BUFFER = " Puffer 001  \x19";

// In drawing order: the four columns top to bottom, then the fifth.
inline constexpr PanelControl ROWS[PANEL_ROWS] = {
    two_lines(cell(0, 0), {25, 305, "Anzeige"}, {25, 319, " Alles"}),
    two_lines(cell(0, 1), {25, 335, "Anzeige"}, {14, 349, "Ausschnitt"}),
    arrows(cell(0, 2), {6, 365, "   Hall      \x18"}, {6, 379, SECTION}, {10, 376, 95, 389, 10, 379}),
    arrows(cell(0, 3), {6, 395, "   Echo      \x18"}, {6, 409, SECTION}, {10, 406, 95, 419, 10, 409}),
    arrows(cell(0, 4), {6, 425, " Raumklang   \x18"}, {6, 439, SECTION}, {10, 436, 95, 449, 10, 439}),
    arrows(cell(0, 5), {6, 455, "   Hören     \x18"}, {6, 469, SECTION}, {10, 466, 95, 478, 10, 469}),

    two_lines(cell(1, 0), {134, 305, "Ausschnitt"}, {137, 319, " Glätten"}),
    two_lines(cell(1, 1), {134, 335, "Ausschnitt"}, {137, 349, "Entfernen"}),
    arrows(cell(1, 2), {126, 365, "   Lauter    \x18"}, {126, 379, SECTION}, {130, 376, 215, 389, 130, 379}),
    arrows(cell(1, 3), {126, 395, "   Leiser    \x18"}, {126, 409, SECTION}, {130, 406, 215, 419, 130, 409}),
    arrows(cell(1, 4), {126, 425, " Einblenden  \x18"}, {126, 439, SECTION}, {130, 436, 215, 449, 130, 439}),
    arrows(cell(1, 5), {126, 455, " Ausblenden  \x18"}, {126, 469, SECTION}, {130, 466, 215, 478, 130, 469}),

    two_lines(cell(2, 0), {254, 305, "Ausschnitt"}, {258, 319, "Langsamer"}),
    two_lines(cell(2, 1), {254, 335, "Ausschnitt"}, {258, 349, "Schneller"}),
    arrows(cell(2, 2), {246, 365, " Rückwärts   \x18"}, {246, 379, SECTION}, {250, 376, 335, 389, 250, 379}),
    arrows(cell(2, 3), {246, 395, "Rauschfilter \x18"}, {246, 409, SECTION}, {250, 406, 335, 419, 250, 409}),
    arrows(cell(2, 4), {246, 425, "  Einlesen   \x18"}, {246, 439, BUFFER}, {306, 436, 335, 449, 310, 439}),
    arrows(cell(2, 5), {246, 455, "   Hören     \x18"}, {246, 469, BUFFER}, {306, 466, 335, 478, 310, 469}),

    {cell(3, 0), {{366, 312, " File Packen"}}, {}, {}},
    two_lines(cell(3, 1), {366, 335, "     ???"}, {366, 349, "    ?????"}),
    arrows(cell(3, 2), {366, 365, " Speichern   \x18"}, {366, 379, BUFFER}, {426, 376, 455, 389, 430, 379}),
    arrows(cell(3, 3), {366, 395, "  Einfügen   \x18"}, {366, 409, BUFFER}, {426, 406, 455, 419, 430, 409}),
    arrows(cell(3, 4), {366, 425, "Übersch. mit \x18"}, {366, 439, BUFFER}, {426, 436, 455, 449, 430, 439}),
    arrows(cell(3, 5), {366, 455, "  Anfügen    \x18"}, {366, 469, BUFFER}, {426, 466, 455, 478, 430, 469}),

    // The marker arrows stand left and right of each marker's number.
    {{480, 300, 560, 330},
     {{485, 305, " Marke 1"}, {485, 319, "\x1B  000  \x1A"}},
     {{480, 315, 495, 330}, {545, 315, 560, 330}},
     {505, 316, 535, 329, 509, 319}},
    {{560, 300, 639, 330},
     {{573, 305, "Marke 2"}, {565, 319, "\x1B  639  \x1A"}},
     {{560, 315, 575, 330}, {625, 315, 639, 330}},
     {585, 316, 615, 329, 589, 319}},
    // The screen's edge makes these squares a pixel narrower.
    {{480, 330, 639, 360},
     {{486, 335, "    Datenlänge    \x18"}, {486, 349, "  00000000 Byte   \x19"}},
     {{625, 330, 639, 345}, {625, 345, 639, 360}},
     {490, 346, 614, 359, 500, 349}},
    arrows({480, 360, 600, 390}, {486, 365, "Ab Mark1 Mix \x18"}, {486, 379, BUFFER},
           {546, 376, 575, 389, 550, 379}),
    arrows({480, 390, 600, 420}, {486, 395, "Sample Rate  \x18"}, {486, 409, "             \x19"},
           {500, 406, 566, 419, 502, 409}),
    // Both format fields start with the first format's text.
    arrows({480, 420, 600, 450}, {486, 425, " File Laden  \x18"}, {486, 439, "   PC.VOC    \x19"},
           {483, 436, 582, 449, 486, 439}),
    arrows({480, 450, 600, 479}, {486, 455, " Speichern   \x18"}, {486, 469, "   PC.VOC    \x19"},
           {483, 466, 582, 478, 486, 469}),
    // HILFE and ENDE are written downward, letter by letter.
    {{600, 360, 639, 420},
     {{616, 365, "H"}, {616, 376, "I"}, {617, 387, "L"}, {617, 398, "F"}, {617, 409, "E"}},
     {},
     {}},
    {{600, 420, 639, 479}, {{617, 431, "E"}, {617, 442, "N"}, {617, 453, "D"}, {617, 464, "E"}}, {}, {}},
};

}  // namespace panel_layout

inline constexpr const PanelControl (&PANEL)[PANEL_ROWS] = panel_layout::ROWS;

constexpr bool panel_has_squares(PanelRow row) { return PANEL[row].squares[0].x2 != 0; }
constexpr bool panel_has_field(PanelRow row) { return PANEL[row].field.x2 != 0; }
constexpr const ValueField& panel_field(PanelRow row) { return PANEL[row].field; }

// Inside a frame: its line is not part of the control, except at the
// screen's edge, where no neighbour shares it and a click on the last column
// or row still belongs to the control.
constexpr ScreenRect inside_frame(ScreenRect rect) {
  return {rect.x1 + 1, rect.y1 + 1, rect.x2 == panel_layout::LAST_X ? rect.x2 : rect.x2 - 1,
          rect.y2 == panel_layout::LAST_Y ? rect.y2 : rect.y2 - 1};
}

// Where a click on the control itself acts: inside its cell, left of its
// arrow squares.
constexpr ScreenRect panel_command_area(PanelRow row) {
  ScreenRect area = inside_frame(PANEL[row].cell);
  if (panel_has_squares(row)) area.x2 = PANEL[row].squares[0].x1 - 1;
  return area;
}

constexpr ScreenRect panel_square_area(PanelRow row, ArrowSquare square) {
  return inside_frame(PANEL[row].squares[square]);
}

static_assert(PANEL[PANEL_END].cell.x2 == panel_layout::LAST_X, "a row for every control");
