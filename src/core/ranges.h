// Sample ranges from the markers: what a command works on.
#pragma once
#include <cstdint>

struct EffectRange {
  uint32_t start;  // first sample index
  uint32_t end;    // one past the last
};

inline uint32_t range_length(EffectRange range) { return range.end - range.start; }

// idx(m): the sample a marker column stands for, truncated toward zero.
uint32_t marker_index(uint16_t column);
// The marked section, clamped to the data: end at most data_length, and a
// range whose start is not below its end is empty (start == end).
EffectRange section_range();
// flag 1: the whole data; flag 0: section_range().
EffectRange scope_range(uint8_t flag);
// Marke 1 as a sample index, at most data_length: with a data shorter than
// the view's width Marke 1 can stand behind the last sample, and then a
// buffer goes right behind it.
uint32_t mark1_sample();
