#include "screen/help_screen.h"

#include <cstdint>

#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/mouse.h"
#include "screen/saved_area.h"
#include "screen/screen_rect.h"

namespace {

constexpr int LINES_PER_PAGE = 15;
constexpr ScreenRect WINDOW{120, 140, 520, 340};

constexpr const char* BLANK_LINE = "                                                 ";

constexpr const char* PAGE_ONE[LINES_PER_PAGE] = {
    "         Tonquirl Funktionsübersicht         ",
    "Ausschnitt wählen :                              ",
    "In der oberen Bildschirmhälfte mit der linken    ",
    "Maustaste den Anfang und der rechten Maustaste   ",
    "das Ende setzen. Feineinstellung können Sie mit  ",
    "den Pfeilen bei MARKE 1 und MARKE 2 vornehmen.   ",
    BLANK_LINE,
    "Der Rest der Funktionsübersicht folgt nach der   ",
    "CeBit Messe.                                     ",
    BLANK_LINE,
    "p.s. Hören kann man mit rechter Maustaste ab-    ",
    "     brechen.                                    ",
    BLANK_LINE,
    "Text  Seite 1  Seite 1 K M Seite 1  Seite 1  Ende",
    "Text  Seite 1  Seite 1 K M Seite 1  Seite 1  Ende",
};
constexpr int PAGE_ONE_HIGHLIGHTED_LINE = 1;
constexpr const char* PAGE_TWO_LINE = "Text  Seite 2  Seite 2 K M Seite 2  Seite 2  Ende";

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
  gfx_text(300, 145, "HILFE");
  gfx_set_colour(COLOUR_LIGHT_GREY);
  gfx_line(120, 156, 520, 156);
  gfx_set_colour(COLOUR_YELLOW);
  gfx_set_fill(COLOUR_RED);
  gfx_bar3d(125, 317, 165, 332, 0);
  gfx_set_fill(COLOUR_BLUE);
  gfx_bar3d(172, 317, 229, 332, 0);
  gfx_text(130, 321, "ENDE  WEITER");
}

void show_page(int page) {
  mouse_hide();
  gfx_set_fill(COLOUR_DARK_GREY);
  gfx_bar(121, 157, 519, 316);
  for (int line = 0; line < LINES_PER_PAGE; ++line) {
    bool highlighted = page == 1 && line == PAGE_ONE_HIGHLIGHTED_LINE;
    gfx_set_colour(highlighted ? COLOUR_YELLOW : COLOUR_LIGHT_GREY);
    gfx_text(124, 160 + 10 * line, page == 1 ? PAGE_ONE[line] : PAGE_TWO_LINE);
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
    // The first pass shows page 1 whatever the poll said, and uses it up.
    bool used = false;
    if (page == 0 || (page == 2 && on_weiter(buttons, x, y))) {
      show_page(1);
      page = 1;
      used = true;
    }
    if (!used && page == 1 && on_weiter(buttons, x, y)) {
      show_page(2);
      page = 2;
      used = true;
    }
    if (!used && on_ende(buttons, x, y)) close_requested = true;
    while (buttons != 0) mouse_poll(&buttons, &x, &y);
  }

  mouse_hide();
  area_restore(&saved);
  mouse_show();
}
