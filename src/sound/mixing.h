// Mixing a clip buffer into the work data from Marke 1 on.
#pragma once
#include <cstdint>

// The data sample a, halved toward 127, with the buffer's excursion from 127
// taken away: clamp(2 * half_step(a) - b, 0, 255).
uint8_t mix_sample(uint8_t data_sample, uint8_t buffer_sample);
