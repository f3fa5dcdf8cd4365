#include "effects/packing.h"

#include <cstdint>

#include "core/command_frame.h"
#include "core/editor_state.h"
#include "core/messages.h"
#include "core/time_constants.h"
#include "core/work_files.h"
#include "effects/effect_commands.h"
#include "effects/speed.h"
#include "platform/dos.h"
#include "screen/fields.h"
#include "screen/wave_view.h"

namespace {

constexpr uint16_t PACK_SPACING = 3;
// Below this the packed sound would be unintelligible.
constexpr int32_t PACK_RATE_FLOOR = 6000;

// The state view_reset leaves, without drawing: the markers at both ends of
// the whole data make it the section that speed_drop takes (all but the last
// byte where the single-precision scale falls a fraction short).
void whole_view_state() {
  editor.view_start = 0;
  editor.view_end = editor.data_length;
  editor.section_length = static_cast<int32_t>(editor.data_length);
  editor.bytes_per_pixel = scale_of_view(0, editor.data_length);
  editor.mark1_x = 0;
  editor.mark2_x = 639;
}

}  // namespace

// The rate is taken from the stored time constant without rounding and held
// in 32 bits, so the time constants above 240 keep their true rate here too.
bool pack_file() {
  uint8_t time_constant = 0;
  const bool read = read_work_time_constant(&time_constant);
  whole_view_state();
  uint32_t rate = time_constant_whole_rate(time_constant);
  // Nothing to pack: the view state is already that of the whole data, and
  // the screen is redrawn to match it rather than left showing the former
  // view and markers.
  if (!read || rate <= static_cast<uint32_t>(PACK_RATE_FLOOR)) {
    view_reset();
    return read;
  }
  if (!speed_drop(PACK_SPACING)) return false;
  rate -= rate / 3;
  const uint8_t packed_time_constant = time_constant_of_whole_rate(rate);
  editor.sample_rate = rounded_to_hundreds(rate);
  editor.time_constant = packed_time_constant;
  const bool written = write_work_time_constant(packed_time_constant);
  field_redraw_rate();
  if (editor.show_seconds == 1) {
    format_length_text(static_cast<uint32_t>(editor.section_length));
    field_redraw_length();
  }
  return written;
}

namespace {

// The shown rate decides whether packing is offered at all; pack_file then
// goes by the rate actually stored, which the rate arrows do not change.
bool rate_too_low() {
  if (editor.sample_rate >= PACK_RATE_FLOOR) return false;
  editor.message_code = MSG_NO_PACKING;
  return true;
}

WorkResult pack_work(const CommandWork&) { return work_result(pack_file()); }

// The packing redraws the view and the rate itself, in that order.
constexpr CommandFrame PACK{.progress = MSG_PACKING,
                            .refused = rate_too_low,
                            .free_bytes = data_bytes,
                            .work = pack_work,
                            .after = AFTER_LINE_ONLY,
                            .undoable = true};

}  // namespace

void pack_command() { command_run(PACK); }
