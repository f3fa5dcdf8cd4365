// The delay effect behind Hall, Echo and Raumklang: every sample after the
// first D of a region is mixed with the sample D positions earlier, so an
// inverted copy of the sound follows it at about half the level.
#pragma once
#include <cstdint>

#include "core/command_frame.h"
#include "core/view.h"

struct DataRewrite;

// The region is walked from its end in windows of this size; neighbouring
// windows share D bytes. The buffer keeps the usual ten spare bytes.
constexpr uint32_t DELAY_WINDOW = 41000;
constexpr uint32_t DELAY_BUFFER = 41010;
// A section region shorter than this is left alone.
constexpr uint32_t DELAY_SHORTEST_REGION = 1000;

constexpr uint16_t HALL_DELAY = 1800;
constexpr uint16_t ECHO_DELAY = 3200;
constexpr uint16_t RAUMKLANG_DELAY = 900;

// 2c - d clipped to 0..255: c is the half-stepped current sample, d its
// delayed partner.
uint8_t comb_step(uint8_t current, uint8_t delayed);

// One window in memory: positions delay..count-1 are half-stepped, then,
// from the top down, combined with the byte `delay` places below.
void delay_window_transform(uint8_t* bytes, uint32_t count, uint16_t delay);

// Works the region of `length` samples from sample `first` on of the open
// rewrite through `buffer` (DELAY_BUFFER bytes). False when a file
// operation failed.
bool delay_window(DataRewrite* rewrite, uint32_t first, uint32_t length, uint16_t delay, uint8_t* buffer);

// Samples of 127 that delay_section would append for this section so that
// `delay` samples follow it; 0 when enough follow already.
uint32_t delay_section_growth(EffectRange range, uint16_t delay);

// The whole data, lengthened first by `delay` samples of 127 for the echo
// of the end, through `buffer` (DELAY_BUFFER bytes).
WorkResult delay_whole(uint16_t delay, uint8_t* buffer);
// The marked section and the `delay` samples after it, lengthening the data
// only as far as needed. A region shorter than DELAY_SHORTEST_REGION changes
// no sample and keeps the view (WORK_VIEW_KEPT).
WorkResult delay_section(uint16_t delay, uint8_t* buffer);
