#include "screen/record_strip.h"

#include "core/language.h"
#include "platform/graphics.h"
#include "screen/play_strip.h"

namespace {
constexpr int MIDDLE = 320;
// A peak this near full scale is about to clip: the bar warns in another colour.
constexpr uint8_t LOUD_PEAK = 124;
}  // namespace

int record_level_width(uint8_t peak) {
  const int width = peak * MIDDLE / 128;
  return width < MIDDLE ? width : MIDDLE;
}

void record_strip_show(const char* text, int level_width) {
  gfx_set_fill(COLOUR_RED);
  gfx_bar(0, STRIP_TOP, SCREEN_WIDTH - 1, STRIP_BOTTOM);
  if (level_width > 0) {
    gfx_set_fill(level_width >= record_level_width(LOUD_PEAK) ? COLOUR_LIGHT_MAGENTA : COLOUR_GREEN);
    gfx_bar(MIDDLE - level_width, STRIP_TOP, MIDDLE - 1 + level_width, BAR_BOTTOM);
  }
  gfx_set_colour(COLOUR_YELLOW);
  gfx_set_text_align(ALIGN_CENTRE);
  gfx_text(MIDDLE, 273, translated(text));
  gfx_set_text_align(ALIGN_LEFT);
}
