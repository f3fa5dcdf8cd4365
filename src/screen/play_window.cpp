#include "screen/play_window.h"

#include "card/voice_driver.h"
#include "core/language.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/mouse.h"
#include "platform/open_file.h"
#include "screen/play_strip.h"
#include "screen/saved_area.h"

void play_and_wait(const char* file_name, const LoopShown* loop) {
  // The driver reads the file while it plays, so it stays open until the end.
  OpenFile file(dos_open(file_name, "rb"));
  if (!file.is_open() || voice_output(file) != 0) return;
  if (loop != nullptr)
    play_bar_looped(*loop);
  else
    play_bar();
}

namespace {
constexpr int MIDDLE = 319;

void black_bar(int x1, int x2) {
  gfx_set_fill(COLOUR_BLACK);
  gfx_bar(x1, STRIP_TOP, x2, BAR_BOTTOM);
}
}  // namespace

// One bar per pass and no delay: the status word is looked at after every
// bar, so the loop ends as soon as the driver has finished. Space and Esc
// stop as the right button does.
void play_bar() {
  strip_clear();
  int x = MIDDLE;
  int colour = COLOUR_BLUE;
  bool growing = true;
  while (voice_status.load() != 0) {
    if (strip_stop_asked()) {
      voice_stop();
      break;
    }
    if (growing) {
      gfx_set_fill(colour);
      gfx_bar(x, STRIP_TOP, SCREEN_WIDTH - 1 - x, BAR_BOTTOM);
      if (voice_status.load() == 0) break;
      if (--x < 1) {
        growing = false;
        if (++colour == 16) colour = COLOUR_BLUE;
      }
    }
    if (!growing) {
      black_bar(0, x);
      black_bar(SCREEN_WIDTH - 1 - x, SCREEN_WIDTH - 1);
      if (voice_status.load() == 0) break;
      if (++x > MIDDLE) growing = true;
    }
  }
  black_bar(0, SCREEN_WIDTH - 1);
}

namespace {
constexpr ScreenRect POPUP{240, 112, 400, 142};
}

void play_popup(const char* name, const char* file, const LoopShown* loop) {
  SavedArea saved = area_save(POPUP);
  mouse_hide();
  gfx_set_line_style(LINE_SOLID, LINE_NORMAL);
  gfx_set_colour(COLOUR_LIGHT_GREY);
  gfx_set_fill(COLOUR_DARK_GREY);
  gfx_bar3d(POPUP.x1, POPUP.y1, POPUP.x2, POPUP.y2, 0);
  gfx_set_colour(COLOUR_YELLOW);
  gfx_text(255, 116, translated("Spiele Daten von"));
  gfx_text(250, 130, "File:");
  gfx_text(295, 130, name);
  play_and_wait(file, loop);
  area_restore(&saved);
  mouse_show();
}
