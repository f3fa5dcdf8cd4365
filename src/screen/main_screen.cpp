/*
 * Paints the whole start screen in one run: graphics mode first, then the ruled lines, the file
 * line, the panel, the start values and last the pointer. Colour, fill and line style are drawing
 * state that stays set from one step to the next, so a step that is moved may inherit the wrong
 * one. Controls that spell a word one letter a line take their own path, so that the word can be
 * translated whole.
 */
#include "screen/main_screen.h"

#include <algorithm>
#include <cstring>

#include "core/editor_state.h"
#include "core/language.h"
#include "platform/graphics.h"
#include "platform/mouse.h"
#include "screen/fields.h"
#include "screen/panel.h"

namespace {

void framed_box(const ScreenRect& rect) { gfx_bar3d(rect.x1, rect.y1, rect.x2, rect.y2, 0); }

// HILFE and ENDE stand letter by letter down their cells, a label line a
// letter.
bool written_downward(const PanelControl& control) {
  int letters = 0;
  for (const PanelText& line : control.lines) {
    if (line.text == nullptr) continue;
    if (std::strlen(line.text) != 1) return false;
    ++letters;
  }
  return letters > 1;
}

// The word is looked up whole; a translation's letters keep the rows'
// spacing, centred on the German word.
void draw_downward(const PanelControl& control) {
  // The letters must fill the lines from index 0 without a gap, as the drawing below indexes by
  // count. The extra zeroed element ends the string even when all five lines are used.
  char word[PANEL_TEXT_LINES + 1] = {};
  int count = 0;
  for (const PanelText& line : control.lines)
    if (line.text != nullptr) word[count++] = line.text[0];
  const char* shown = translated(word);
  // This compares pointers, not texts: the rows' own positions are used only when translated hands
  // back this very buffer.
  if (shown == word) {
    for (int index = 0; index < count; ++index)
      gfx_text(control.lines[index].x, control.lines[index].y, control.lines[index].text);
    return;
  }
  const int letters = std::min(static_cast<int>(std::strlen(shown)), PANEL_TEXT_LINES);
  const int step = control.lines[1].y - control.lines[0].y;
  // Five rows from 365 in steps of 11 and a word of four letters give 365 + 1 * 11 / 2 = 370; a
  // word longer than the German one starts above the first row.
  const int top = control.lines[0].y + (count - letters) * step / 2;
  for (int index = 0; index < letters; ++index) {
    const char letter[2] = {shown[index], '\0'};
    // A longer word runs past the filled rows, so its extra letters take the last filled row's x.
    gfx_text(control.lines[std::min(index, count - 1)].x, top + index * step, letter);
  }
}

// Pass by pass over the whole panel: the squares' frames lie over the
// cells' frames, the fields over the cells, and the labels over the fields.
void draw_panel(std::span<const PanelControl> panel) {
  gfx_set_fill(COLOUR_BLUE);
  for (const PanelControl& control : panel) framed_box(control.cell);
  gfx_set_fill(COLOUR_RED);
  for (const PanelControl& control : panel)
    for (const ScreenRect& square : control.squares)
      if (square.x2 != 0) framed_box(square);
  gfx_set_fill(COLOUR_LIGHT_BLUE);
  for (const PanelControl& control : panel)
    if (control.field.x2 != 0) gfx_bar(control.field.x1, control.field.y1, control.field.x2, control.field.y2);
  gfx_set_colour(COLOUR_YELLOW);
  for (const PanelControl& control : panel) {
    if (written_downward(control)) {
      draw_downward(control);
      continue;
    }
    for (const PanelText& line : control.lines)
      if (line.text != nullptr) gfx_text(line.x, line.y, translated(line.text));
  }
}

}  // namespace

void draw_main_screen(std::span<const PanelControl> panel, const StartFields& fields) {
  gfx_enter_mode(editor.machine.graph_mode);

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

  draw_panel(panel);

  gfx_set_colour(COLOUR_GREEN);
  gfx_set_line_style(LINE_SOLID, LINE_THICK);
  gfx_line(0, 262, 639, 262);

  // The start values come after the panel, whose labels would otherwise be drawn over them.
  gfx_set_colour(COLOUR_YELLOW);
  gfx_set_line_style(LINE_SOLID, LINE_NORMAL);
  field_redraw_length(fields.length);
  field_redraw_mark(fields.mark1, editor.view.mark1_x);
  field_redraw_mark(fields.mark2, editor.view.mark2_x);

  mouse_show();
}
