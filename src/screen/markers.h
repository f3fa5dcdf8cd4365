// The two markers, the unit arrows of the length field and the rate arrows.
// The main loop offers every poll (button state, column, row) to these.
#pragma once
#include <cstdint>

// Each tests its own wave-area click and its two arrows and does nothing
// otherwise. The markers stay ordered: Marke 1 always left of Marke 2.
void marke1_handler(uint16_t buttons, int x, int y);
void marke2_handler(uint16_t buttons, int x, int y);

// Bodies of the two arrows beside the length field; each acts only when the
// field shows the other unit.
void show_length_in_seconds();
void show_length_in_bytes();

// Bodies of the rate arrows: steps of 100 Hz, of 1000 Hz with the right
// button away from the ends, kept within 4000..23000 Hz. Both buttons
// together do nothing.
void rate_up(uint16_t buttons);
void rate_down(uint16_t buttons);
