// What a modal window covers: saved when it opens, put back when it closes.
#pragma once
#include "screen/screen_rect.h"

struct SavedArea {
  ScreenRect rect;
  void* image;  // nullptr when there was no memory for it
};

SavedArea area_save(const ScreenRect& rect);
// Puts the picture back and frees it. Without a picture the area goes black
// rather than keep a stale window on the screen.
void area_restore(SavedArea* area);
