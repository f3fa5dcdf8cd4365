// The main loop: one mouse poll per pass, offered to the handlers of the
// dispatch table in their order, after the oldest key or drop that waits.
#pragma once
#include <cstdint>

[[noreturn]] void main_loop();
// One pass without the poll: the oldest key or drop queued (input.h) with
// its box, the dispatch, the release wait, a pending box. Answers true when
// ENDE was clicked.
bool main_loop_pass(uint16_t buttons, int x, int y);
