// What the effects share beyond the model: their block size, the progress
// line and the closing redraw.
#pragma once
#include <cstdint>

constexpr uint32_t EFFECT_BLOCK = 40000;
constexpr uint32_t EFFECT_BUFFER = 40010;

// message_code = code, then the progress line.
void effect_progress(uint8_t code);
// The whole new data with the markers at both ends, then the progress line goes.
void effect_done();
// A file operation failed: the box " Fehler beim Dateizugriff! " follows at
// the end of the pass.
void effect_file_error();
