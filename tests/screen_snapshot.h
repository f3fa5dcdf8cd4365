// Reading what a modal window showed while it was open: the headless script's
// "snap" line writes the screen as a PNG, and these turn it back into palette
// colours and compare texts glyph by glyph.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// SCREEN_WIDTH * SCREEN_HEIGHT palette colours; empty when the file cannot be
// read (the script never reached its snap line).
std::vector<uint8_t> read_snapshot(const std::string& png_path);

// True when every pixel of the 8x8 cells of `utf8` written at (x, y), left
// edge, is `colour` where the glyph is set and `background` elsewhere.
bool shows_text(const uint8_t* screen, int x, int y, const char* utf8, int colour, int background);
// The same for a text set right-aligned: it ends at x - 1.
bool shows_text_right(const uint8_t* screen, int x, int y, const char* utf8, int colour, int background);
// True when the rectangle (both corners included) is all `colour`.
bool area_is(const uint8_t* screen, int x1, int y1, int x2, int y2, int colour);

// Paints a pattern of every colour over the whole screen, so that a window
// that fails to put back what it covered shows up as a difference.
void paint_test_pattern();
