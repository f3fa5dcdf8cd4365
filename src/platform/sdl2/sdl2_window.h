// The sdl2 backend's window: the screen shown in it at a whole scale with
// black margins (graphics mode: the framebuffer in the adapter's palette,
// the arrow pointer drawn over it while the driver shows it; text mode: the
// 80x25 text screen, light grey on black), presented at most 60 times a
// second and only after something changed.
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

// Presents when something changed and the last frame is old enough;
// `pointer` tells where the program's pointer is and whether it may show.
void window_present_if_due(const PicturePointer& pointer);
// Presents now if something changed.
void window_present_now(const PicturePointer& pointer);
