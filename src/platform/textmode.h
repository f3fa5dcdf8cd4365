// The text screen shown before graphics start and after they end: an 80x25
// character screen; every message also goes to the console.
#pragma once

constexpr int TEXT_COLUMNS = 80;
constexpr int TEXT_ROWS = 25;

void text_print(const char* utf8);  // "\n" starts a new line; the screen scrolls
void text_clear();
// Waits for one key press (no echo) or for the window to close.
void text_wait_key();
// The character cells for the backends (code page 437 bytes).
const char* text_cells();
