#include "screen/messages.h"

#include <cstdio>
#include <cstdlib>

#include "platform/graphics.h"
#include "platform/mouse.h"
#include "shell/editor_state.h"

const char* error_text(uint8_t code) {
  switch (code) {
    case MSG_NO_BUFFER: return "  Puffer nicht Vorhanden !  ";
    case MSG_DISK_FULL: return " Plattenspeicher zu klein ! ";
    case MSG_PACKED: return "Keine gepackten Files laden!";
    case MSG_NOT_VOC: return "Achtung kein org. Voc File !";
    case MSG_TOO_LONG: return " Daten zu lang (max. 16 MB)!";
    case MSG_NO_PACKING: return " Packen nicht mehr möglich !";
    case MSG_FILE_ERROR: return "  Fehler beim Dateizugriff! ";
    default: return nullptr;
  }
}

void progress_text(uint8_t code, char* out, int capacity) {
  static const char* const FIXED[] = {
      nullptr,  // 100..102 carry a number and are formatted below
      nullptr,
      nullptr,
      "Bitte warten... ( Make Hall )",
      "Bitte warten... ( Make Echo )",
      "Bitte warten... ( Make Raumklang )",
      "Ausschnitt wird geglättet.",
      "Ausschnitt wird entfernt.",
      "Daten werden lauter gemacht.",
      "Daten werden leiser gemacht.",
      "Daten werden eingeblendet.",
      "Daten werden ausgeblendet.",
      "Daten werden langsamer gemacht.",
      "Daten werden schneller gemacht.",
      "Bitte warten... drehe Daten ( Rückwärts )",
      "Daten werden gefiltert.",
      "Daten werden gepackt.",
  };
  switch (code) {
    case 100: std::snprintf(out, capacity, "Daten werden in Puffer %03d eingelesen.", editor.buffer_no_store); return;
    case 101: std::snprintf(out, capacity, "Daten werden mit Puffer %03d überschrieben.", editor.buffer_no_overwrite); return;
    case 102: std::snprintf(out, capacity, "Speichere Puffer mit Namen: PUFF_%03d.VOC", editor.buffer_no_save); return;
    case 117: std::snprintf(out, capacity, "Puffer %03d wird eingefügt.", editor.buffer_no_insert); return;
    case 118: std::snprintf(out, capacity, "Puffer %03d wird angefügt.", editor.buffer_no_append); return;
    case 119: std::snprintf(out, capacity, "Daten werden mit Puffer %03d gemixt.", editor.buffer_no_mix); return;
    case 120: std::snprintf(out, capacity, "File: %s wird gespeichert.", editor.file_name); return;
    case 121: std::snprintf(out, capacity, "Daten werden zum Hören vorbereitet."); return;
    default: break;
  }
  if (code >= 103 && code <= 116)
    std::snprintf(out, capacity, "%s", FIXED[code - 100]);
  else if (capacity > 0)
    out[0] = '\0';
}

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
