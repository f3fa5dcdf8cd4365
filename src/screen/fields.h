// The small value fields of the main screen (panel_table.h): a light-blue
// bar with a yellow text on top. Whoever changes a shown value redraws its
// field through here.
#pragma once
#include <cstdint>

#include "screen/panel_table.h"

// The name field of the status line is light red, not light blue.
constexpr ValueField FIELD_FILE_NAME{58, 286, 164, 299, 60, 289};

// Fills the bar light blue and writes the text in yellow. Draws as it is:
// the caller decides whether the pointer must be hidden.
void field_redraw(const ValueField& field, const char* text);
// The scope fields read "   File" (1) or " Ausschnitt" (0), the latter
// 4 pixels further left.
void field_redraw_scope(const ValueField& field, uint8_t flag);
void field_redraw_number(const ValueField& field, int16_t number);  // "%03d" via number_text
void field_redraw_rate();       // "%5d Hz" of sample_rate
void field_redraw_file_name();  // file_name on light red
void field_redraw_length();     // length_text
void field_redraw_marks();      // mark1_text and mark2_text
