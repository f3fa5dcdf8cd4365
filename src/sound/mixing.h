// Mixing a clip buffer into the work data from Marke 1 on.
#pragma once
#include <cstdint>

// The data sample a, halved toward 127, with the buffer's excursion from 127
// taken away: clamp(2 * half_step(a) - b, 0, 255).
uint8_t mix_sample(uint8_t data_sample, uint8_t buffer_sample);

// The work of the mix command once the buffer and the free space are found:
// lengthens the data with 127 when the buffer reaches past its end, mixes in
// place in blocks of 20000 and redraws the whole data. A failed file
// operation leaves a consistent work file and MessageCode 7.
void mix_with_buffer();
