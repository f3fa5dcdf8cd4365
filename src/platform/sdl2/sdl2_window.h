// The sdl2 backend's window: the screen shown in it at a whole scale with
// black margins (graphics mode: the framebuffer in the adapter's palette,
// the arrow pointer drawn over it while the driver shows it; text mode: the
// 80x25 text screen, light grey on black), presented only after something
// changed and at most so many times a second. It opens at the largest whole
// scale that fits the display's usable area and carries the program's icon.
#pragma once
#include "platform/picture_pointer.h"

// False with SDL's reason in SDL_GetError().
bool window_open();
void window_close();

// Where the picture stands in the window, in the mouse's coordinates.
PictureLayout window_layout();
// The window was resized, exposed or the like: present again, and grow it
// back to one picture's size if it was made smaller (a window manager keeps
// the minimum itself; without one nobody else would).
void window_changed();
// The text screen changed: present soon.
void window_text_changed();
// Fills the display with the picture at its largest whole scale, black
// around, or back to the window it was.
void window_toggle_fullscreen();

// Presents when something changed and the last frame is at least a
// `frames_per_second`th of a second old. Answers how many milliseconds to
// wait before a change not presented yet is due, or -1 when the window
// shows everything; `pointer` tells where the program's pointer is and
// whether it may show.
int window_present_if_due(const PicturePointer& pointer, int frames_per_second);
// Presents now if something changed.
void window_present_now(const PicturePointer& pointer);
