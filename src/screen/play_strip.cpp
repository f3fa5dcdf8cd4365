/*
 * Polls for a stop request and blanks the strip; a right click short-circuits the key test,
 * leaving keys untaken.
 */
#include "screen/play_strip.h"

#include "platform/graphics.h"
#include "platform/mouse.h"

bool strip_stop_asked() {
  uint16_t buttons = 0;
  int x = 0, y = 0;
  mouse_poll(&buttons, &x, &y);
  return buttons == MOUSE_RIGHT || input_take_key_of(STOP_KEYS).key != KEY_NONE;
}

void strip_clear() {
  gfx_set_fill(COLOUR_BLACK);
  gfx_bar(0, STRIP_TOP, SCREEN_WIDTH - 1, STRIP_BOTTOM);
}
