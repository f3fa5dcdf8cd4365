// The mouse driver over the backend's poll. The pointer itself is drawn by
// the backend; here only its visibility counter lives.
#include "platform/mouse.h"

#include <cstdlib>

#include "platform/backend.h"
#include "platform/mouse_driver.h"
#include "platform/os.h"

namespace {

bool driver_present = true;
// The driver's cursor flag: 0 shows the pointer, every hide takes one away.
int show_counter = -1;
void (*close_handler)() = nullptr;
int last_x = 0;
int last_y = 0;

}  // namespace

void mouse_set_driver_present(bool present) { driver_present = present; }

int mouse_reset() {
  if (!driver_present) return 0;
  show_counter = -1;
  return 0xFFFF;  // what the driver leaves in AX when it is installed
}

// Like the real driver, a show never lifts the counter above 0: extra shows
// are not banked against later hides.
void mouse_show() {
  if (show_counter < 0) ++show_counter;
}

void mouse_hide() { --show_counter; }

bool mouse_visible() { return show_counter == 0; }

void mouse_poll(uint16_t* buttons, int* x, int* y) {
  BackendMouse state = backend_mouse_poll();
  // A signal to end is met like the window's close, at the next poll.
  if (state.closed || os_end_requested()) {
    if (close_handler == nullptr) {
      backend_shutdown();
      std::exit(0);
    }
    close_handler();
    // A handler is meant not to return; if one does, nothing is held down.
    *buttons = 0;
    *x = last_x;
    *y = last_y;
    return;
  }
  last_x = state.x;
  last_y = state.y;
  *buttons = state.buttons;
  *x = last_x;
  *y = last_y;
}

void mouse_set_close_handler(void (*handler)()) { close_handler = handler; }
