#include "effects/delay.h"

#include "core/editor_state.h"
#include "core/messages.h"
#include "core/ranges.h"
#include "core/room.h"
#include "core/sample_steps.h"
#include "core/work_buffers.h"
#include "core/work_files.h"
#include "core/work_passes.h"
#include "effects/effect_commands.h"
#include "effects/effect_frame.h"
#include "platform/dos.h"
#include "screen/messages.h"

uint8_t comb_step(uint8_t current, uint8_t delayed) {
  const int value = 2 * static_cast<int>(current) - static_cast<int>(delayed);
  return static_cast<uint8_t>(value < 0 ? 0 : (value > 255 ? 255 : value));
}

namespace {
void comb_span(uint8_t* __restrict current, const uint8_t* __restrict delayed, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) {
    const int value = 2 * static_cast<int>(current[i]) - static_cast<int>(delayed[i]);
    current[i] = static_cast<uint8_t>(value < 0 ? 0 : (value > 255 ? 255 : value));
  }
}
}  // namespace

// The comb pass runs downward so that each delayed partner is still the
// attenuated value (or, within the first `delay` bytes, the value as read),
// never one that has already been combined.
void delay_window_transform(uint8_t* bytes, uint32_t count, uint16_t delay) {
  if (count <= delay || delay == 0) return;
  half_step_bytes(bytes + delay, count - delay);
  // Spans of at most `delay` bytes, taken from the top down, never read what
  // they write: within one span the order no longer matters, which lets the
  // compiler combine many bytes at once with the same result as the plain
  // downward loop.
  for (uint32_t end = count; end > delay;) {
    const uint32_t start = end - delay > delay ? end - delay : delay;
    comb_span(bytes + start, bytes + start - delay, end - start);
    end = start;
  }
}

namespace {

bool rewrite_window(DosFile* file, uint32_t offset, uint32_t count, uint16_t delay, uint8_t* buffer) {
  if (!dos_seek(file, offset, DOS_SEEK_SET) || dos_read(file, buffer, count) != count) return false;
  delay_window_transform(buffer, count, delay);
  return dos_seek(file, offset, DOS_SEEK_SET) && dos_write(file, buffer, count) == count;
}

// Opens the work data for update and works one region.
bool delay_region(uint32_t offset, uint32_t length, uint16_t delay, uint8_t* buffer) {
  DosFile* file = work_open(WORK_DATA_FILE, "rb+");
  if (file == nullptr) return false;
  const bool ok = delay_window(file, offset, length, delay, buffer);
  return dos_close(file) && ok;
}

}  // namespace

// Windows end at the region's end and step back by their size less the
// overlap; the first `delay` bytes of each are only read, and are altered as
// the tail of the next, earlier window. The last window starts at the region
// start, whose first `delay` bytes therefore stay as they were.
bool delay_window(DosFile* file, uint32_t offset, uint32_t length, uint16_t delay, uint8_t* buffer) {
  uint32_t window_end = length;
  while (window_end > DELAY_WINDOW) {
    if (!rewrite_window(file, offset + window_end - DELAY_WINDOW, DELAY_WINDOW, delay, buffer)) return false;
    window_end -= DELAY_WINDOW - delay;
  }
  if (window_end > delay) return rewrite_window(file, offset, window_end, delay, buffer);
  return true;
}

uint32_t delay_section_growth(EffectRange range, uint16_t delay) {
  if (range_length(range) == 0) return 0;
  const uint32_t following = editor.data_length - range.end;
  return following < delay ? delay - following : 0;
}

void delay_whole(uint16_t delay) {
  uint8_t* buffer = work_buffer_alloc(DELAY_BUFFER);
  const bool ok = lengthen_with_zero_line(delay) &&
                  delay_region(VOC_DATA_OFFSET, editor.data_length, delay, buffer);
  work_buffer_free(buffer);
  if (!ok) effect_file_error();
  effect_done();
}

void delay_section(uint16_t delay) {
  uint8_t* buffer = work_buffer_alloc(DELAY_BUFFER);
  const EffectRange range = section_range();
  if (range_length(range) == 0) {
    work_buffer_free(buffer);
    effect_done();
    return;
  }
  if (!lengthen_with_zero_line(delay_section_growth(range, delay))) {
    work_buffer_free(buffer);
    effect_file_error();
    effect_done();
    return;
  }
  // Only Raumklang on a section of fewer than 100 samples gets here; the
  // lengthening above stays, but the view is left as it was.
  const uint32_t region_length = delay + range_length(range);
  if (region_length < DELAY_SHORTEST_REGION) {
    work_buffer_free(buffer);
    progress_clear();
    return;
  }
  const bool ok = delay_region(VOC_DATA_OFFSET + range.start, region_length, delay, buffer);
  work_buffer_free(buffer);
  if (!ok) effect_file_error();
  effect_done();
}

namespace {

struct DelayButton {
  uint16_t delay;
  uint32_t free_figure;  // bytes that must be free, more than
  uint8_t code;
};

constexpr DelayButton HALL{HALL_DELAY, 3000, MSG_HALL};
constexpr DelayButton ECHO{ECHO_DELAY, 4000, MSG_ECHO};
constexpr DelayButton RAUMKLANG{RAUMKLANG_DELAY, 2000, MSG_RAUMKLANG};

// Both refusals come before the progress line, which would clear their code.
void whole_command(DelayButton button) {
  if (!command_has_room(button.free_figure) || !command_may_grow_by(button.delay)) return;
  effect_progress(button.code);
  delay_whole(button.delay);
}

void section_command(DelayButton button) {
  if (!command_has_room(button.free_figure) ||
      !command_may_grow_by(delay_section_growth(section_range(), button.delay)))
    return;
  effect_progress(button.code);
  delay_section(button.delay);
}

}  // namespace

void hall_whole() { whole_command(HALL); }
void hall_section() { section_command(HALL); }
void echo_whole() { whole_command(ECHO); }
void echo_section() { section_command(ECHO); }
void raumklang_whole() { whole_command(RAUMKLANG); }
void raumklang_section() { section_command(RAUMKLANG); }
