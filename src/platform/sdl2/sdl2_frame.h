// The picture in the window's own surface, drawn without a renderer: each
// screen pixel a square of scale x scale window pixels, so every scale is
// exact, with black margins around. A frame sends the display only the rows
// that changed since the last one (while a sound plays, the play bar's).
#pragma once
#include <SDL.h>

// The next frame repaints the whole window: it was resized, exposed or
// switched between graphics and text.
void frame_invalidate();
// Draws the screen as it is now, the program's pointer at (pointer_x,
// pointer_y) when pointer_shown; false when the window has no surface
// (SDL_GetError tells why).
bool frame_draw(SDL_Window* window, bool pointer_shown, int pointer_x, int pointer_y);
// Forgets the window's surface and what it showed (the window is closed).
void frame_forget();
