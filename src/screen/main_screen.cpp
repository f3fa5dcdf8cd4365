#include "screen/main_screen.h"

#include <string>

#include "core/editor_state.h"
#include "platform/graphics.h"
#include "platform/mouse.h"
#include "screen/fields.h"

namespace {

constexpr const char* ARROW_UP = "\x18";
constexpr const char* ARROW_DOWN = "\x19";
constexpr const char* ARROW_RIGHT = "\x1A";
constexpr const char* ARROW_LEFT = "\x1B";

struct Rect {
  int x1, y1, x2, y2;
};

// Column 5 cells, in the order they are filled.
constexpr Rect COLUMN5_CELLS[] = {
    {480, 300, 560, 330}, {560, 300, 639, 330}, {480, 330, 639, 360}, {480, 360, 600, 390},
    {480, 390, 600, 420}, {480, 420, 600, 450}, {480, 450, 600, 479}, {600, 360, 639, 420},
    {600, 420, 639, 479},
};

constexpr int ARROW_COLUMNS_X[] = {105, 225, 345, 465, 585};
// Upper and lower square of each panel row; the last row is a pixel shorter.
constexpr int ARROW_ROWS[][2] = {{360, 375}, {375, 390}, {390, 405}, {405, 420},
                                 {420, 435}, {435, 450}, {450, 465}, {465, 479}};
constexpr Rect MARKER_SQUARES[] = {
    {480, 315, 495, 330}, {545, 315, 560, 330}, {560, 315, 575, 330},
    {625, 315, 639, 330}, {625, 330, 639, 345}, {625, 345, 639, 360},
};

constexpr ValueField LIGHT_BLUE_FIELDS[] = {
    FIELD_SCOPE_HALL,        FIELD_SCOPE_ECHO,        FIELD_SCOPE_RAUMKLANG,
    FIELD_SCOPE_PLAY,        FIELD_SCOPE_LAUTER,      FIELD_SCOPE_LEISER,
    FIELD_SCOPE_EINBLENDEN,  FIELD_SCOPE_AUSBLENDEN,  FIELD_SCOPE_RUECKWAERTS,
    FIELD_SCOPE_RAUSCHFILTER, FIELD_BUFFER_STORE,     FIELD_BUFFER_PLAY,
    FIELD_BUFFER_SAVE,       FIELD_BUFFER_INSERT,     FIELD_BUFFER_OVERWRITE,
    FIELD_BUFFER_APPEND,     FIELD_BUFFER_MIX,        FIELD_RATE,
    FIELD_FORMAT_LOAD,       FIELD_FORMAT_SAVE,       FIELD_LENGTH,
    FIELD_MARK1,             FIELD_MARK2,
};

struct Label {
  int x1, y1;
  const char* first;
  int x2, y2;
  const char* second;  // nullptr: one line only
  bool arrows;         // the lines end in an up and a down arrow
};

constexpr Label LABELS[] = {
    {25, 305, "Anzeige", 25, 319, " Alles", false},
    {25, 335, "Anzeige", 14, 349, "Ausschnitt", false},
    {6, 365, "   Hall      ", 6, 379, " Ausschnitt  ", true},
    {6, 395, "   Echo      ", 6, 409, " Ausschnitt  ", true},
    {6, 425, " Raumklang   ", 6, 439, " Ausschnitt  ", true},
    {6, 455, "   Hören     ", 6, 469, " Ausschnitt  ", true},
    {134, 305, "Ausschnitt", 137, 319, " Glätten", false},
    {134, 335, "Ausschnitt", 137, 349, "Entfernen", false},
    {126, 365, "   Lauter    ", 126, 379, " Ausschnitt  ", true},
    {126, 395, "   Leiser    ", 126, 409, " Ausschnitt  ", true},
    {126, 425, " Einblenden  ", 126, 439, " Ausschnitt  ", true},
    {126, 455, " Ausblenden  ", 126, 469, " Ausschnitt  ", true},
    {254, 305, "Ausschnitt", 258, 319, "Langsamer", false},
    {254, 335, "Ausschnitt", 258, 349, "Schneller", false},
    {246, 365, " Rückwärts   ", 246, 379, " Ausschnitt  ", true},
    {246, 395, "Rauschfilter ", 246, 409, " Ausschnitt  ", true},
    {246, 425, "  Einlesen   ", 246, 439, " Puffer 001  ", true},
    {246, 455, "   Hören     ", 246, 469, " Puffer 001  ", true},
    {366, 312, " File Packen", 0, 0, nullptr, false},
    {366, 335, "     ???", 366, 349, "    ?????", false},
    {366, 365, " Speichern   ", 366, 379, " Puffer 001  ", true},
    {366, 395, "  Einfügen   ", 366, 409, " Puffer 001  ", true},
    {366, 425, "Übersch. mit ", 366, 439, " Puffer 001  ", true},
    {366, 455, "  Anfügen    ", 366, 469, " Puffer 001  ", true},
    {486, 365, "Ab Mark1 Mix ", 486, 379, " Puffer 001  ", true},
    {486, 395, "Sample Rate  ", 486, 409, "             ", true},
    {486, 425, " File Laden  ", 486, 439, "   PC.VOC    ", true},
    {486, 455, " Speichern   ", 486, 469, "   PC.VOC    ", true},
};

struct Letter {
  int x, y;
  const char* text;
};
constexpr Letter HILFE_ENDE_LETTERS[] = {
    {616, 365, "H"}, {616, 376, "I"}, {617, 387, "L"}, {617, 398, "F"}, {617, 409, "E"},
    {617, 431, "E"}, {617, 442, "N"}, {617, 453, "D"}, {617, 464, "E"},
};

void framed_box(const Rect& rect) { gfx_bar3d(rect.x1, rect.y1, rect.x2, rect.y2, 0); }

void draw_panel_cells() {
  gfx_set_fill(COLOUR_BLUE);
  constexpr int rows[][2] = {{300, 330}, {330, 360}, {360, 390}, {390, 420}, {420, 450}, {450, 479}};
  for (int column = 0; column < 4; ++column)
    for (const auto& row : rows) framed_box({column * 120, row[0], column * 120 + 120, row[1]});
  for (const Rect& cell : COLUMN5_CELLS) framed_box(cell);
}

void draw_arrow_squares() {
  gfx_set_fill(COLOUR_RED);
  for (int x : ARROW_COLUMNS_X)
    for (const auto& row : ARROW_ROWS) framed_box({x, row[0], x + 15, row[1]});
  for (const Rect& square : MARKER_SQUARES) framed_box(square);
}

void draw_labels() {
  gfx_set_colour(COLOUR_YELLOW);
  for (const Label& label : LABELS) {
    std::string first = label.first;
    if (label.arrows) first += ARROW_UP;
    gfx_text(label.x1, label.y1, first.c_str());
    if (label.second == nullptr) continue;
    std::string second = label.second;
    if (label.arrows) second += ARROW_DOWN;
    gfx_text(label.x2, label.y2, second.c_str());
  }
  gfx_text(485, 305, " Marke 1   Marke 2");
  std::string markers = std::string(ARROW_LEFT) + "  000  " + ARROW_RIGHT + " " + ARROW_LEFT +
                        "  639  " + ARROW_RIGHT;
  gfx_text(485, 319, markers.c_str());
  gfx_text(486, 335, (std::string("    Datenlänge    ") + ARROW_UP).c_str());
  gfx_text(486, 349, (std::string("  00000000 Byte   ") + ARROW_DOWN).c_str());
  for (const Letter& letter : HILFE_ENDE_LETTERS) gfx_text(letter.x, letter.y, letter.text);
}

void reset_panel_state() {
  editor.scope_play = editor.scope_raumklang = editor.scope_echo = editor.scope_hall = 0;
  editor.scope_lauter = editor.scope_leiser = editor.scope_einblenden = 0;
  editor.scope_ausblenden = editor.scope_rauschfilter = 0;
  editor.format_load = editor.format_save = editor.scope_rueckwaerts = 0;
  editor.show_seconds = 0;
  editor.buffer_no_store = editor.buffer_no_insert = editor.buffer_no_overwrite = 1;
  editor.buffer_no_play = editor.buffer_no_save = editor.buffer_no_mix = 1;
  editor.buffer_no_append = 1;
}

}  // namespace

void draw_main_screen() {
  gfx_enter_mode(editor.graph_mode);

  gfx_set_line_style(LINE_SOLID, LINE_NORMAL);
  gfx_set_colour(COLOUR_BLUE);
  gfx_line(0, 256, 639, 256);

  gfx_set_colour(COLOUR_YELLOW);
  gfx_set_line_style(LINE_DOTTED, LINE_NORMAL);
  gfx_line(0, 127, 639, 127);
  gfx_set_line_style(LINE_SOLID, LINE_NORMAL);

  gfx_set_fill(COLOUR_LIGHT_RED);
  framed_box({0, 285, 165, 300});
  gfx_set_fill(COLOUR_BROWN);
  framed_box({165, 285, 639, 300});
  gfx_text(13, 289, "File:               Tonquirl Demo");

  draw_panel_cells();
  draw_arrow_squares();
  gfx_set_fill(COLOUR_LIGHT_BLUE);
  for (const ValueField& field : LIGHT_BLUE_FIELDS) gfx_bar(field.x1, field.y1, field.x2, field.y2);
  draw_labels();

  gfx_set_colour(COLOUR_GREEN);
  gfx_set_line_style(LINE_SOLID, LINE_THICK);
  gfx_line(0, 262, 639, 262);

  format_length_text(editor.data_length);
  format_marker_texts();
  gfx_set_colour(COLOUR_YELLOW);
  gfx_set_line_style(LINE_SOLID, LINE_NORMAL);
  field_redraw_length();
  field_redraw_marks();

  mouse_show();
  reset_panel_state();
}
