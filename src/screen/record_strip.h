// The progress strip while a recording runs: its line, and behind it the
// level, a bar from the middle that reaches both edges at full scale, on
// the rows where the play bar runs.
#pragma once
#include <cstdint>

// The half width of the level bar in pixels for a peak of 0 to 128 (the
// distance of a sample from the zero line).
int record_level_width(uint8_t peak);
// Draws the strip with `text` over a level bar of that half width.
void record_strip_show(const char* text, int level_width);
