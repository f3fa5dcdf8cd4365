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
void (*close_handler)(CloseKind) = nullptr;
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
  // A signal to end is met at the next poll, and before a close that it
  // may have caused (SDL turns one into a close of the window).
  const bool at_once = os_end_requested() || state.close == BACKEND_ENDED;
  if (at_once || state.close == BACKEND_CLOSE_ASKED) {
    if (close_handler == nullptr) {
      backend_shutdown();
      std::exit(0);
    }
    close_handler(at_once ? CLOSE_AT_ONCE : CLOSE_BY_USER);
    // The user chose to stay: nothing is held down.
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

void mouse_set_close_handler(void (*handler)(CloseKind kind)) { close_handler = handler; }
