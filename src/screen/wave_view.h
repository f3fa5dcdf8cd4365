// The waveform view: which stretch of the work data is shown, at what scale,
// and the thick section line under it. The sample bytes are read straight
// from "daten.tmp" on every draw; none of them is kept in memory.
#pragma once
#include <cstdint>

// Sample bytes per screen column for the view [start, end): the span over
// 639 intervals, never below 1.0 (short views do not fill the width).
float scale_of_view(uint32_t start, uint32_t end);

// Bytes between the positions that two marker columns stand for, truncated
// as one difference (so it can be one less than the distance between the
// two positions truncated separately).
int32_t section_length_of(uint16_t mark1, uint16_t mark2, float bytes_per_pixel,
                          uint32_t view_start);

// Whole data in view, markers at columns 0 and 639, wave, section line and
// the length and marker fields redrawn.
void view_reset();
// Black wave area with the dotted yellow centre line.
void wave_clear();
// Red polyline of the view; takes section_length as the number of bytes in
// the view, so its callers set that first.
void wave_draw();
// The marked section becomes the view; the markers go to its two ends.
void zoom_to_section();

// Thick line at y 262: black from black_x1 to black_x2, then green between
// the markers. Leaves solid lines of normal width. The caller hides the
// pointer.
void section_line_draw(int black_x1, int black_x2);
