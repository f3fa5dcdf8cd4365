// The numbered messages: an error box with WEITER for codes below 100, the
// red progress line for the codes 100..121 of a running command.
#pragma once
#include <cstdint>

// The 28-character line of an error code; nullptr for a code without one.
const char* error_text(uint8_t code);
// The progress text of a code (up to 49 characters) into `out`.
void progress_text(uint8_t code, char* out, int capacity);

void error_box();
void progress_show();
void progress_clear();
