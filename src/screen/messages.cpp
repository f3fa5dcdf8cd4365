#include "screen/messages.h"

#include <cstdio>
#include <cstdlib>

#include "core/editor_state.h"
#include "core/messages.h"
#include "platform/graphics.h"
#include "platform/mouse.h"

namespace {
constexpr int BOX_X1 = 200, BOX_Y1 = 107, BOX_X2 = 440, BOX_Y2 = 147;

bool left_in_weiter(uint16_t buttons, int x, int y) {
  return buttons == 1 && x >= 290 && x <= 350 && y >= 126 && y <= 142;
}
}  // namespace

void error_box() {
  void* saved = std::malloc(gfx_image_size(BOX_X1, BOX_Y1, BOX_X2, BOX_Y2));
  mouse_hide();
  gfx_set_line_style(LINE_SOLID, LINE_NORMAL);
  if (saved != nullptr) gfx_get_image(BOX_X1, BOX_Y1, BOX_X2, BOX_Y2, saved);

  gfx_set_colour(COLOUR_YELLOW);
  gfx_set_fill(COLOUR_RED);
  gfx_bar3d(BOX_X1, BOX_Y1, BOX_X2, BOX_Y2, 0);
  gfx_set_fill(COLOUR_BLUE);
  gfx_bar3d(290, 126, 350, 142, 0);
  const char* text = error_text(editor.message_code);
  gfx_text(208, 115, text != nullptr ? text : "");
  gfx_text(208, 131, "           WEITER");
  mouse_show();

  uint16_t buttons = 0;
  int x = 0, y = 0;
  do mouse_poll(&buttons, &x, &y);
  while (!left_in_weiter(buttons, x, y));
  do mouse_poll(&buttons, &x, &y);
  while (buttons != 0);

  mouse_hide();
  if (saved != nullptr) {
    gfx_put_image(BOX_X1, BOX_Y1, saved);
    std::free(saved);
  } else {
    // Without the saved picture the area goes black rather than keep a stale box.
    gfx_set_fill(COLOUR_BLACK);
    gfx_bar(BOX_X1, BOX_Y1, BOX_X2, BOX_Y2);
  }
  editor.message_code = MSG_NONE;
  mouse_show();
}

void progress_show() {
  mouse_hide();
  gfx_set_colour(COLOUR_YELLOW);
  gfx_set_text_align(ALIGN_CENTRE);
  gfx_set_fill(COLOUR_RED);
  gfx_bar(0, 271, 639, 281);
  char text[64];
  progress_text(editor.message_code, text, sizeof text);
  gfx_text(320, 273, text);
  gfx_set_text_align(ALIGN_LEFT);
  editor.message_code = MSG_NONE;
  gfx_flush();  // the command's work starts now and does not poll
}

void progress_clear() {
  gfx_set_fill(COLOUR_BLACK);
  gfx_bar(0, 271, 639, 281);
  mouse_show();
}
