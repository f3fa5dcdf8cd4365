/*
 * Turns values of the editor's record into short texts and paints each as a filled bar with yellow
 * text over it. The formatting functions build their text in a local buffer and pass it to
 * field_redraw, which looks it up in the catalogue and hands it to the one function that draws.
 * The scope and the file name go to that function directly, because they need another position or
 * colour.
 */
#include "screen/fields.h"

#include <cstdio>

#include "core/language.h"
#include "platform/graphics.h"

static void fill_and_write(const ValueField& field, int fill, int text_x, const char* text) {
  gfx_set_fill(fill);
  gfx_bar(field.x1, field.y1, field.x2, field.y2);
  gfx_set_colour(COLOUR_YELLOW);
  gfx_text(text_x, field.text_y, text);
}

void field_redraw(const ValueField& field, const char* text) {
  fill_and_write(field, COLOUR_LIGHT_BLUE, field.text_x, translated(text));
}

void field_redraw_scope(const ValueField& field, Scope scope) {
  if (scope == SCOPE_WHOLE)
    fill_and_write(field, COLOUR_LIGHT_BLUE, field.text_x, "   File");
  else
    fill_and_write(field, COLOUR_LIGHT_BLUE, field.text_x - 4, translated(" Ausschnitt"));
}

void field_redraw_number(const ValueField& field, int16_t number) {
  // Spinners keep the numbers within 1..999.
  char text[5];
  // The cast and the remainder keep any number to three digits, so it fits the buffer: 7 gives
  // "007", and -1 becomes 65535 and gives "535".
  std::snprintf(text, sizeof text, "%03u", static_cast<unsigned>(static_cast<uint16_t>(number) % 1000u));
  field_redraw(field, text);
}

void field_redraw_rate(const ValueField& field) {
  char text[16];
  std::snprintf(text, sizeof text, "%5d Hz", static_cast<int>(editor.sound.sample_rate));
  field_redraw(field, text);
}

void field_redraw_file_name() {
  // Not looked up in the catalogue: a file's name must show as it is.
  fill_and_write(FIELD_FILE_NAME, COLOUR_LIGHT_RED, FIELD_FILE_NAME.text_x, editor.sound.file_name);
}

void field_redraw_length(const ValueField& field) {
  char text[LENGTH_TEXT_SIZE];
  length_text(text);
  field_redraw(field, text);
}

void field_redraw_mark(const ValueField& field, uint16_t column) {
  char text[4];
  std::snprintf(text, sizeof text, "%03d", column % 1000);
  field_redraw(field, text);
}

// The seconds go through single-precision floats on purpose: that is the
// figure the field has always shown.
void length_text(char (&text)[LENGTH_TEXT_SIZE]) {
  const uint32_t byte_count = static_cast<uint32_t>(editor.view.section_length);
  // Without a rate the length falls back to bytes, which also avoids dividing by 0.
  if (editor.panel.show_seconds && editor.sound.sample_rate != 0) {
    const float rate = static_cast<float>(editor.sound.sample_rate);
    const float seconds = static_cast<float>(byte_count) / rate;
    // One byte counts as one sample: 33075 bytes at 22050 give "00001.500 Sek.", 14 characters and
    // the NUL.
    std::snprintf(text, LENGTH_TEXT_SIZE, translated("%09.3f Sek."), static_cast<double>(seconds));
  } else {
    std::snprintf(text, LENGTH_TEXT_SIZE, "%08ld Byte", static_cast<long>(byte_count));
  }
}
