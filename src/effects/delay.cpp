#include "effects/delay.h"

#include "core/command_frame.h"
#include "core/data_rewrite.h"
#include "core/editor_state.h"
#include "core/sample_steps.h"
#include "core/view.h"
#include "core/vector_clones.h"
#include "core/work_files.h"
#include "effects/effect_commands.h"

uint8_t comb_step(uint8_t current, uint8_t delayed) {
  const int value = 2 * static_cast<int>(current) - static_cast<int>(delayed);
  return static_cast<uint8_t>(value < 0 ? 0 : (value > 255 ? 255 : value));
}

namespace {

inline int halved(int value) { return value - (value - ZERO_LINE) / 2; }

// One span of the comb: its bytes halved and combined with partners
// `delay` below, which are read as they were (halved where they too lie at
// or above `delay`). Reads and writes never meet within a span.
template <bool PartnerHalved>
VECTOR_CLONES void comb_span(uint8_t* __restrict current, const uint8_t* __restrict delayed, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) {
    const int partner = PartnerHalved ? halved(delayed[i]) : delayed[i];
    const int value = 2 * halved(current[i]) - partner;
    current[i] = static_cast<uint8_t>(value < 0 ? 0 : (value > 255 ? 255 : value));
  }
}

void comb_spans(uint8_t* bytes, uint32_t start, uint32_t end, uint16_t delay) {
  const uint32_t halved_from = 2u * delay;  // partners from here on were halved
  const uint32_t split = start < halved_from ? (end < halved_from ? end : halved_from) : start;
  if (split > start) comb_span<false>(bytes + start, bytes + start - delay, split - start);
  if (end > split) comb_span<true>(bytes + split, bytes + split - delay, end - split);
}

}  // namespace

// Bytes from `delay` on are halved and each combined with its partner
// `delay` below as that partner was after halving (within the first
// `delay` bytes, as read): one pass from the top down in spans of at most
// `delay` bytes, so no span reads what another has written.
void delay_window_transform(uint8_t* bytes, uint32_t count, uint16_t delay) {
  if (count <= delay || delay == 0) return;
  for (uint32_t end = count; end > delay;) {
    const uint32_t start = end - delay > delay ? end - delay : delay;
    comb_spans(bytes, start, end, delay);
    end = start;
  }
}

namespace {

// A stream writes in file order, so a window leaves its first `delay`
// bytes, only read, to the window below, which wrote them already; in
// place the whole window goes back.
bool rewrite_window(DataRewrite* rewrite, uint32_t first, uint32_t count, uint16_t delay, uint8_t* buffer) {
  if (!rewrite_read(rewrite, first, buffer, count)) return false;
  delay_window_transform(buffer, count, delay);
  const uint32_t left = rewrite->streamed ? delay : 0;
  return rewrite_write(rewrite, first + left, buffer + left, count - left);
}

}  // namespace

// Windows end at the region's end and step back by their size less the
// overlap; the first `delay` bytes of each are only read, and are altered as
// the tail of the next, earlier window. The last window starts at the region
// start, whose first `delay` bytes therefore stay as they were. In place the
// windows go from the top down, so that each reads bytes no window has
// altered yet; a stream reads the old file whatever the order, and takes
// them from the bottom up, in file order.
bool delay_window(DataRewrite* rewrite, uint32_t first, uint32_t length, uint16_t delay, uint8_t* buffer) {
  const uint32_t step = DELAY_WINDOW - delay;
  const uint32_t full_windows = length > DELAY_WINDOW ? (length - DELAY_WINDOW + step - 1) / step : 0;
  const uint32_t last_end = length - full_windows * step;
  const auto full_window = [&](uint32_t index) {
    return rewrite_window(rewrite, first + length - index * step - DELAY_WINDOW, DELAY_WINDOW, delay, buffer);
  };
  const auto last_window = [&] { return last_end <= delay || rewrite_window(rewrite, first, last_end, delay, buffer); };
  if (!rewrite->streamed) {
    for (uint32_t index = 0; index < full_windows; ++index)
      if (!full_window(index)) return false;
    return last_window();
  }
  if (!last_window()) return false;
  for (uint32_t index = full_windows; index-- > 0;)
    if (!full_window(index)) return false;
  return true;
}

uint32_t delay_section_growth(EffectRange range, uint16_t delay) {
  if (range_length(range) == 0) return 0;
  const uint32_t following = editor.sound.data_length - range.end;
  return following < delay ? delay - following : 0;
}

WorkResult delay_whole(uint16_t delay, uint8_t* buffer) {
  DataRewrite rewrite;
  if (!rewrite_open(&rewrite, delay)) return WORK_FAILED;
  const bool ok = delay_window(&rewrite, 0, editor.sound.data_length, delay, buffer);
  return work_result(rewrite_close(&rewrite, ok));
}

WorkResult delay_section(uint16_t delay, uint8_t* buffer) {
  const EffectRange range = section_range();
  if (range_length(range) == 0) return WORK_DONE;
  DataRewrite rewrite;
  if (!rewrite_open(&rewrite, delay_section_growth(range, delay))) return WORK_FAILED;
  // Only Raumklang on a section of fewer than 100 samples gets here; the
  // lengthening above stays, but the view is left as it was.
  const uint32_t region_length = delay + range_length(range);
  if (region_length < DELAY_SHORTEST_REGION) return rewrite_close(&rewrite, true) ? WORK_VIEW_KEPT : WORK_FAILED;
  const bool ok = delay_window(&rewrite, range.start, region_length, delay, buffer);
  return work_result(rewrite_close(&rewrite, ok));
}

namespace {

// Bytes that must be free, more than: a fixed figure for each button.
constexpr uint64_t HALL_FREE_FIGURE = 3000;
constexpr uint64_t ECHO_FREE_FIGURE = 4000;
constexpr uint64_t RAUMKLANG_FREE_FIGURE = 2000;

template <uint16_t Delay>
uint64_t whole_growth(const CommandCall&) {
  return Delay;
}

template <uint16_t Delay>
uint64_t section_growth(const CommandCall&) {
  return delay_section_growth(section_range(), Delay);
}

// The region a section delay rewrites: the section and the delay behind it.
template <uint16_t Delay>
EffectRange section_region(const CommandCall&) {
  const EffectRange range = section_range();
  if (range_length(range) == 0) return range;
  return {range.start, range.end + Delay};
}

template <uint16_t Delay>
WorkResult whole_work(const CommandWork& work) {
  return delay_whole(Delay, work.first_buffer);
}

template <uint16_t Delay>
WorkResult section_work(const CommandWork& work) {
  return delay_section(Delay, work.first_buffer);
}

template <uint16_t Delay>
constexpr CommandFrame whole_row(uint64_t free_figure) {
  return {.free_bytes = no_bytes,
          .free_margin = free_figure,
          .growth = whole_growth<Delay>,
          .buffer_timing = BUFFERS_AFTER_PROGRESS,
          .first_buffer_size = DELAY_BUFFER,
          .work = whole_work<Delay>,
          .after = AFTER_VIEW_RESET,
          .undoable = true,
          .rewrites_in_place = whole_data,
          .streams = true};
}

template <uint16_t Delay>
constexpr CommandFrame section_row(uint64_t free_figure) {
  CommandFrame row = whole_row<Delay>(free_figure);
  row.growth = section_growth<Delay>;
  row.work = section_work<Delay>;
  row.rewrites_in_place = section_region<Delay>;
  return row;
}

}  // namespace

const CommandFrame HALL_WHOLE = whole_row<HALL_DELAY>(HALL_FREE_FIGURE);
const CommandFrame HALL_SECTION = section_row<HALL_DELAY>(HALL_FREE_FIGURE);
const CommandFrame ECHO_WHOLE = whole_row<ECHO_DELAY>(ECHO_FREE_FIGURE);
const CommandFrame ECHO_SECTION = section_row<ECHO_DELAY>(ECHO_FREE_FIGURE);
const CommandFrame RAUMKLANG_WHOLE = whole_row<RAUMKLANG_DELAY>(RAUMKLANG_FREE_FIGURE);
const CommandFrame RAUMKLANG_SECTION = section_row<RAUMKLANG_DELAY>(RAUMKLANG_FREE_FIGURE);
