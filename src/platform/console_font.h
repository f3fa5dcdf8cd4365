// The 8x8 glyphs of console-data's code page 850 font, compiled in at build
// time (cmake/embed_font.sh): its first 256 glyphs match code page 437 for
// ASCII, the German letters and the arrows.
#pragma once
#include <cstdint>

extern const uint8_t CONSOLE_FONT_GLYPHS[256][8];
