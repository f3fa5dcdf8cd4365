// The small value fields of the main screen (screen/panel.h): a light-blue
// bar with a yellow text on top. The texts are formatted here, from the
// editor's record, when a field is drawn.
#pragma once
#include <cstdint>

#include "core/editor_state.h"
#include "screen/panel.h"

// The name field of the status line is light red, not light blue.
constexpr ValueField FIELD_FILE_NAME{58, 286, 164, 299, 60, 289};
// The field of Datenlänge, which a recording also counts up in.
constexpr ValueField FIELD_LENGTH{490, 346, 614, 359, 500, 349};

// Fills the bar light blue and writes the text in yellow (in English when
// the catalogue has it: a format's name). Draws as it is: the caller
// decides whether the pointer must be hidden.
void field_redraw(const ValueField& field, const char* text);
// The scope fields read "   File" (whole) or " Ausschnitt" (section), the
// latter 4 pixels further left.
void field_redraw_scope(const ValueField& field, Scope scope);
void field_redraw_number(const ValueField& field, int16_t number);  // "%03d"
void field_redraw_rate(const ValueField& field);                    // "%5d Hz" of sample_rate
void field_redraw_file_name();                                      // file_name on light red
void field_redraw_length(const ValueField& field);                  // length_text()
void field_redraw_mark(const ValueField& field, uint16_t column);   // "%03d" of the column

// The length field's text: the section's length in bytes ("%08ld Byte")
// or, when the field shows seconds and a rate is known, in seconds at the
// rate ("%09.3f Sek."). 15 bytes hold it.
constexpr int LENGTH_TEXT_SIZE = 15;
void length_text(char (&text)[LENGTH_TEXT_SIZE]);
