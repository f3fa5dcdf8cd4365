// The small value fields of the main screen: a light-blue bar with a yellow
// text on top. Whoever changes a shown value redraws its field through here.
#pragma once
#include <cstdint>

struct ValueField {
  int x1, y1, x2, y2;  // the bar
  int text_x, text_y;  // where the text starts
};

// Scope fields: "   File" stands at text_x, " Ausschnitt" 4 pixels further left.
constexpr ValueField FIELD_SCOPE_HALL{10, 376, 95, 389, 10, 379};
constexpr ValueField FIELD_SCOPE_ECHO{10, 406, 95, 419, 10, 409};
constexpr ValueField FIELD_SCOPE_RAUMKLANG{10, 436, 95, 449, 10, 439};
constexpr ValueField FIELD_SCOPE_PLAY{10, 466, 95, 478, 10, 469};
constexpr ValueField FIELD_SCOPE_LAUTER{130, 376, 215, 389, 130, 379};
constexpr ValueField FIELD_SCOPE_LEISER{130, 406, 215, 419, 130, 409};
constexpr ValueField FIELD_SCOPE_EINBLENDEN{130, 436, 215, 449, 130, 439};
constexpr ValueField FIELD_SCOPE_AUSBLENDEN{130, 466, 215, 478, 130, 469};
constexpr ValueField FIELD_SCOPE_RUECKWAERTS{250, 376, 335, 389, 250, 379};
constexpr ValueField FIELD_SCOPE_RAUSCHFILTER{250, 406, 335, 419, 250, 409};

constexpr ValueField FIELD_BUFFER_STORE{306, 436, 335, 449, 310, 439};
constexpr ValueField FIELD_BUFFER_PLAY{306, 466, 335, 478, 310, 469};
constexpr ValueField FIELD_BUFFER_SAVE{426, 376, 455, 389, 430, 379};
constexpr ValueField FIELD_BUFFER_INSERT{426, 406, 455, 419, 430, 409};
constexpr ValueField FIELD_BUFFER_OVERWRITE{426, 436, 455, 449, 430, 439};
constexpr ValueField FIELD_BUFFER_APPEND{426, 466, 455, 478, 430, 469};
constexpr ValueField FIELD_BUFFER_MIX{546, 376, 575, 389, 550, 379};

constexpr ValueField FIELD_RATE{500, 406, 566, 419, 502, 409};
constexpr ValueField FIELD_FORMAT_LOAD{483, 436, 582, 449, 486, 439};
constexpr ValueField FIELD_FORMAT_SAVE{483, 466, 582, 478, 486, 469};
constexpr ValueField FIELD_LENGTH{490, 346, 614, 359, 500, 349};
constexpr ValueField FIELD_MARK1{505, 316, 535, 329, 509, 319};
constexpr ValueField FIELD_MARK2{585, 316, 615, 329, 589, 319};
// The name field of the status line is light red, not light blue.
constexpr ValueField FIELD_FILE_NAME{58, 286, 164, 299, 60, 289};

// Fills the bar light blue and writes the text in yellow. Draws as it is:
// the caller decides whether the pointer must be hidden.
void field_redraw(const ValueField& field, const char* text);
// The scope fields read "   File" (1) or " Ausschnitt" (0).
void field_redraw_scope(const ValueField& field, uint8_t flag);
void field_redraw_format(const ValueField& field, uint8_t flag);
void field_redraw_number(const ValueField& field, int16_t number);  // "%03d" via number_text
void field_redraw_rate();       // "%5d Hz" of sample_rate
void field_redraw_file_name();  // file_name on light red
void field_redraw_length();     // length_text
void field_redraw_marks();      // mark1_text and mark2_text
