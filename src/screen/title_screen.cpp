/*
 * Draws a window with six port buttons, polls the mouse until a left click hits one, stores its
 * port in editor.machine.port_base and redraws it as pressed. Drawing, labels and hit test share
 * PORT_BUTTONS, so a changed x range moves them together. It returns with the pointer hidden.
 */
#include "screen/title_screen.h"

#include "core/editor_state.h"
#include "core/language.h"
#include "platform/graphics.h"
#include "platform/mouse.h"

namespace {

struct PortButton {
  const char* label;
  uint16_t port;
  int x1, x2;  // the button frame; rows 350..370
};

constexpr PortButton PORT_BUTTONS[] = {
    {"210", 0x210, 120, 160}, {"220", 0x220, 190, 230}, {"230", 0x230, 260, 300},
    {"240", 0x240, 340, 380}, {"250", 0x250, 410, 450}, {"260", 0x260, 480, 520},
};

// The hit area lies inside the frame: a click on the frame itself is ignored.
const PortButton* button_hit(uint16_t buttons, int x, int y) {
  if (buttons != MOUSE_LEFT || y < 351 || y > 369) return nullptr;
  // Strict on both sides: button 220 answers to columns 191 to 229.
  for (const PortButton& button : PORT_BUTTONS)
    if (x > button.x1 && x < button.x2) return &button;
  return nullptr;
}

}  // namespace

void title_screen() {
  gfx_set_colour(COLOUR_YELLOW);
  gfx_set_fill(COLOUR_DARK_GREY);
  gfx_bar(110, 110, 550, 390);
  gfx_set_fill(COLOUR_BLUE);
  gfx_bar3d(100, 100, 540, 380, 1);

  // Shadows first, 3 columns right and 2 rows down, so the red faces cover all but their edges.
  gfx_set_fill(COLOUR_LIGHT_GREY);
  for (const PortButton& button : PORT_BUTTONS) gfx_bar(button.x1 + 3, 352, button.x2 + 3, 372);
  gfx_set_fill(COLOUR_RED);
  for (const PortButton& button : PORT_BUTTONS) gfx_bar3d(button.x1, 350, button.x2, 370, 1);

  gfx_set_text_size(2);
  gfx_set_colour(COLOUR_LIGHT_GREY);
  gfx_text(172, 121, "Tonquirl Demo");
  gfx_set_colour(COLOUR_YELLOW);
  gfx_text(170, 120, "Tonquirl Demo");
  gfx_set_text_size(1);

  gfx_text(114, 310, translated(" Bitte die I/O Adresse des Soundblasters auswählen."));
  gfx_text(110, 330, translated("                   Normal 220"));
  for (const PortButton& button : PORT_BUTTONS) gfx_text(button.x1 + 9, 357, button.label);
  mouse_show();

  uint16_t buttons = 0;
  int x = 0, y = 0;
  const PortButton* chosen = nullptr;
  while (chosen == nullptr) {
    mouse_poll(&buttons, &x, &y);
    chosen = button_hit(buttons, x, y);
  }

  editor.machine.port_base = chosen->port;
  mouse_hide();
  // The window's blue wipes the raised face; the pressed one then lands where the shadow was, for
  // 220 at columns 193 to 233.
  gfx_set_fill(COLOUR_BLUE);
  gfx_bar(chosen->x1 - 1, 349, chosen->x2 + 3, 371);
  gfx_set_fill(COLOUR_RED);
  gfx_bar3d(chosen->x1 + 3, 352, chosen->x2 + 3, 372, 1);
  gfx_text(chosen->x1 + 9 + 3, 359, chosen->label);
  mouse_show();

  // Waits for the release, so the choosing click is not still held when the caller goes on.
  do mouse_poll(&buttons, &x, &y);
  while (buttons != 0);
  mouse_hide();
}
