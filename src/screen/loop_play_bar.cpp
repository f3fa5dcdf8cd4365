// The play bar while a loop plays: instead of the colour animation it shows
// where the output is, over the whole sound, so that the user sees the part
// before the loop pass once and the loop come round again and again.
#include "card/voice_driver.h"
#include "platform/graphics.h"
#include "screen/play_strip.h"
#include "screen/play_window.h"

namespace {

constexpr int MARK_WIDTH = 2;

int column_of(uint64_t sample, const LoopShown& loop) {
  const uint64_t column = sample * SCREEN_WIDTH / (loop.length > 0 ? loop.length : 1);
  return column < SCREEN_WIDTH - MARK_WIDTH ? static_cast<int>(column) : SCREEN_WIDTH - MARK_WIDTH;
}

// The sample the output has reached: the part before the loop plays once,
// then the loop over and over.
uint64_t sample_playing(uint64_t samples_out, const LoopShown& loop) {
  const uint64_t loop_samples = uint64_t(loop.last) - loop.first + 1;
  if (samples_out <= loop.last) return samples_out;
  return loop.first + (samples_out - loop.first) % loop_samples;
}

// The strip under a column: light cyan within the loop, black elsewhere.
void strip_under(int x1, int x2, const LoopShown& loop) {
  const int loop_x1 = column_of(loop.first, loop);
  const int loop_x2 = column_of(loop.last, loop) + MARK_WIDTH - 1;
  for (int x = x1; x <= x2; ++x) {
    gfx_set_fill(x >= loop_x1 && x <= loop_x2 ? COLOUR_LIGHT_CYAN : COLOUR_BLACK);
    gfx_bar(x, STRIP_TOP, x, BAR_BOTTOM);
  }
}

}  // namespace

void play_bar_looped(const LoopShown& loop) {
  strip_clear();
  strip_under(0, SCREEN_WIDTH - 1, loop);
  int mark = -1;
  while (voice_status.load() != 0) {
    if (strip_stop_asked()) {
      voice_stop();
      break;
    }
    const int column = column_of(sample_playing(voice_samples_out(), loop), loop);
    if (column == mark) continue;
    if (mark >= 0) strip_under(mark, mark + MARK_WIDTH - 1, loop);
    gfx_set_fill(COLOUR_WHITE);
    gfx_bar(column, STRIP_TOP, column + MARK_WIDTH - 1, BAR_BOTTOM);
    mark = column;
  }
  strip_clear();
}
