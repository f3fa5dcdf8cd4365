#include "screen/messages.h"

#include "core/editor_state.h"
#include "core/messages.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/mouse.h"
#include "screen/saved_area.h"

namespace {
constexpr ScreenRect BOX{200, 107, 440, 147};

constexpr ScreenRect WEITER_AREA{290, 126, 350, 142};

bool left_in_weiter(uint16_t buttons, int x, int y) {
  return buttons == MOUSE_LEFT && rect_contains(WEITER_AREA, x, y);
}

// The keys that stand for WEITER.
constexpr KeyStroke WEITER_KEYS[] = {{KEY_ESCAPE, MODIFIER_NONE}, {KEY_RETURN, MODIFIER_NONE}};
}  // namespace

void error_box() {
  mouse_hide();
  gfx_set_line_style(LINE_SOLID, LINE_NORMAL);
  SavedArea saved = area_save(BOX);

  gfx_set_colour(COLOUR_YELLOW);
  gfx_set_fill(COLOUR_RED);
  gfx_bar3d(BOX.x1, BOX.y1, BOX.x2, BOX.y2, 0);
  gfx_set_fill(COLOUR_BLUE);
  gfx_bar3d(WEITER_AREA.x1, WEITER_AREA.y1, WEITER_AREA.x2, WEITER_AREA.y2, 0);
  const char* text = error_text(editor.report.message_code);
  gfx_text(208, 115, text != nullptr ? text : "");
  gfx_text(208, 131, "           WEITER");
  mouse_show();

  uint16_t buttons = 0;
  int x = 0, y = 0;
  bool by_key = false;
  do {
    mouse_poll(&buttons, &x, &y);
    by_key = input_take_key_of(WEITER_KEYS).key != KEY_NONE;
  } while (!by_key && !left_in_weiter(buttons, x, y));
  // A click on WEITER is let go before the screen goes on; a key has nothing to let go.
  if (!by_key) {
    do mouse_poll(&buttons, &x, &y);
    while (buttons != 0);
  }

  mouse_hide();
  area_restore(&saved);
  editor.report.message_code = MSG_NONE;
  mouse_show();
}

void progress_show(const char* text) {
  mouse_hide();
  gfx_set_colour(COLOUR_YELLOW);
  gfx_set_text_align(ALIGN_CENTRE);
  gfx_set_fill(COLOUR_RED);
  gfx_bar(0, 271, 639, 281);
  gfx_text(320, 273, text);
  gfx_set_text_align(ALIGN_LEFT);
  gfx_flush();  // the command's work starts now and does not poll
}

void progress_clear() {
  gfx_set_fill(COLOUR_BLACK);
  gfx_bar(0, 271, 639, 281);
  mouse_show();
}
