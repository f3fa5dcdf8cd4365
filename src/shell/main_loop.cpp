#include "shell/main_loop.h"

#include <cstdint>

#include "platform/mouse.h"
#include "shell/shutdown.h"

void first_load() {}

void main_loop() {
  for (;;) {
    uint16_t buttons = 0;
    int x = 0, y = 0;
    mouse_poll(&buttons, &x, &y);
    if (buttons == 1 && x >= 601 && x <= 639 && y >= 421 && y <= 479) {
      do mouse_poll(&buttons, &x, &y);
      while (buttons != 0);
      normal_end();
    }
  }
}
