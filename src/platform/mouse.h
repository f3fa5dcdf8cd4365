// The mouse driver: reset, show/hide with a nesting counter, and the poll of
// buttons (bit 0 left, bit 1 right) and position (column 0..639, row 0..479).
// The pointer is drawn by the backend over the framebuffer, never into it.
#pragma once
#include <cstdint>

// What a poll's buttons hold: bit 0 the left button, bit 1 the right one.
constexpr uint16_t MOUSE_LEFT = 1;
constexpr uint16_t MOUSE_RIGHT = 2;
constexpr uint16_t MOUSE_LEFT_AND_RIGHT = 3;

int mouse_reset();  // 0 when there is no mouse driver
void mouse_show();
void mouse_hide();
bool mouse_visible();
void mouse_poll(uint16_t* buttons, int* x, int* y);

// How the program is asked to end while it polls: by the user closing the
// window, which the program may answer by staying (its unsaved changes), or
// at once (a signal to end, os.h, or the end of a headless script).
enum CloseKind : uint8_t { CLOSE_BY_USER, CLOSE_AT_ONCE };

// A close while the program polls calls this handler. For CLOSE_AT_ONCE it
// does not return; for CLOSE_BY_USER it may, and the poll then answers no
// button held. Until one is set, a close ends the program with exit code 0.
void mouse_set_close_handler(void (*handler)(CloseKind kind));
