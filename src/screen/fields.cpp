#include "screen/fields.h"

#include <cstdio>

#include "core/editor_state.h"
#include "platform/graphics.h"

static void fill_and_write(const ValueField& field, int fill, int text_x, const char* text) {
  gfx_set_fill(fill);
  gfx_bar(field.x1, field.y1, field.x2, field.y2);
  gfx_set_colour(COLOUR_YELLOW);
  gfx_text(text_x, field.text_y, text);
}

void field_redraw(const ValueField& field, const char* text) {
  fill_and_write(field, COLOUR_LIGHT_BLUE, field.text_x, text);
}

void field_redraw_scope(const ValueField& field, uint8_t flag) {
  if (flag == 1)
    fill_and_write(field, COLOUR_LIGHT_BLUE, field.text_x, "   File");
  else
    fill_and_write(field, COLOUR_LIGHT_BLUE, field.text_x - 4, " Ausschnitt");
}

void field_redraw_number(const ValueField& field, int16_t number) {
  // Spinners keep the numbers within 1..999.
  std::snprintf(editor.number_text, sizeof editor.number_text, "%03u", static_cast<unsigned>(static_cast<uint16_t>(number) % 1000u));
  field_redraw(field, editor.number_text);
}

void field_redraw_rate() {
  char text[16];
  std::snprintf(text, sizeof text, "%5d Hz", static_cast<int>(editor.sample_rate));
  field_redraw(panel_field(PANEL_RATE), text);
}

void field_redraw_file_name() {
  fill_and_write(FIELD_FILE_NAME, COLOUR_LIGHT_RED, FIELD_FILE_NAME.text_x, editor.file_name);
}

void field_redraw_length() { field_redraw(panel_field(PANEL_LENGTH), editor.length_text); }

void field_redraw_marks() {
  field_redraw(panel_field(PANEL_MARK1), editor.mark1_text);
  field_redraw(panel_field(PANEL_MARK2), editor.mark2_text);
}
