#include "screen/help_screen.h"

#include <cstdint>

#include "core/language.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/mouse.h"
#include "screen/help_pages.h"
#include "screen/saved_area.h"
#include "screen/screen_rect.h"

namespace {

constexpr ScreenRect WINDOW{120, 140, 520, 340};

// The hit areas lie inside the frames: a click on a frame line misses.
constexpr ScreenRect WEITER_AREA{172, 317, 228, 331};
constexpr ScreenRect ENDE_AREA{126, 318, 164, 331};

bool on_weiter(uint16_t buttons, int x, int y) { return buttons == MOUSE_LEFT && rect_contains(WEITER_AREA, x, y); }
bool on_ende(uint16_t buttons, int x, int y) { return buttons == MOUSE_LEFT && rect_contains(ENDE_AREA, x, y); }

// The key that stands for ENDE.
constexpr KeyStroke ENDE_KEYS[] = {{KEY_ESCAPE, MODIFIER_NONE}};

void draw_window() {
  gfx_set_colour(COLOUR_LIGHT_GREY);
  gfx_set_fill(COLOUR_DARK_GREY);
  gfx_bar3d(WINDOW.x1, WINDOW.y1, WINDOW.x2, WINDOW.y2, 0);
  gfx_set_colour(COLOUR_YELLOW);
  gfx_text(300, 145, translated("HILFE"));
  gfx_set_colour(COLOUR_LIGHT_GREY);
  gfx_line(120, 156, 520, 156);
  gfx_set_colour(COLOUR_YELLOW);
  gfx_set_fill(COLOUR_RED);
  gfx_bar3d(125, 317, 165, 332, 0);
  gfx_set_fill(COLOUR_BLUE);
  gfx_bar3d(172, 317, 229, 332, 0);
  gfx_text(130, 321, translated("ENDE  WEITER"));
}

// Pages count from 1; 0 is none shown yet.
void show_page(int page) {
  mouse_hide();
  gfx_set_fill(COLOUR_DARK_GREY);
  gfx_bar(121, 157, 519, 316);
  const HelpPage lines = help_pages()[page - 1];
  for (size_t line = 0; line < lines.size(); ++line) {
    gfx_set_colour(lines[line].kind == HELP_HEADING ? COLOUR_YELLOW : COLOUR_LIGHT_GREY);
    gfx_text(124, 160 + 10 * static_cast<int>(line), translated(lines[line].text));
  }
  mouse_show();
}

}  // namespace

void help_screen() {
  mouse_hide();
  gfx_set_line_style(LINE_SOLID, LINE_NORMAL);
  SavedArea saved = area_save(WINDOW);
  draw_window();
  mouse_show();

  int page = 0;  // none shown yet
  bool close_requested = false;
  while (!close_requested) {
    uint16_t buttons = 0;
    int x = 0, y = 0;
    mouse_poll(&buttons, &x, &y);
    // Esc closes the window once a page shows, as ENDE would.
    if (page != 0 && input_take_key_of(ENDE_KEYS).key != KEY_NONE) close_requested = true;
    if (close_requested || (buttons == 0 && page != 0)) continue;
    // The first pass shows page 1 whatever the poll said, and uses it up;
    // WEITER on the last page starts again at the first.
    bool used = false;
    if (page == 0 || on_weiter(buttons, x, y)) {
      page = page % static_cast<int>(help_pages().size()) + 1;
      show_page(page);
      used = true;
    }
    if (!used && on_ende(buttons, x, y)) close_requested = true;
    while (buttons != 0) mouse_poll(&buttons, &x, &y);
  }

  mouse_hide();
  area_restore(&saved);
  mouse_show();
}
