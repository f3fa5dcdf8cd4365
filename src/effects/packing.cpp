#include "effects/packing.h"

#include <cstdint>

#include "core/command_frame.h"
#include "core/editor_state.h"
#include "core/messages.h"
#include "core/time_constants.h"
#include "core/view.h"
#include "core/work_files.h"
#include "effects/effect_commands.h"
#include "effects/speed.h"
#include "platform/dos.h"

namespace {

constexpr uint16_t PACK_SPACING = 3;
// Below this the packed sound would be unintelligible.
constexpr int32_t PACK_RATE_FLOOR = 6000;

}  // namespace

// The rate is taken from the stored time constant without rounding and held
// in 32 bits, so the time constants above 240 keep their true rate here too.
bool pack_file() {
  uint8_t time_constant = 0;
  const bool read = read_work_time_constant(&time_constant);
  // The markers at both ends of the whole data make it the section that
  // speed_drop takes (all but the last byte where the single-precision
  // scale falls a fraction short).
  view_show_all();
  uint32_t rate = time_constant_whole_rate(time_constant);
  // Nothing to pack: the view is that of the whole data all the same, and
  // the screen shows it rather than the former view and markers.
  if (!read || rate <= static_cast<uint32_t>(PACK_RATE_FLOOR)) return read;
  if (!speed_drop(PACK_SPACING)) return false;
  rate -= rate / 3;
  const uint8_t packed_time_constant = time_constant_of_whole_rate(rate);
  sound_set_rate(rounded_to_hundreds(rate), packed_time_constant);
  report_change(CHANGED_RATE);
  return write_work_time_constant(packed_time_constant);
}

namespace {

// The shown rate decides whether packing is offered at all; pack_file then
// goes by the rate actually stored, which the rate arrows do not change.
bool rate_too_low(const CommandCall&) {
  if (editor.sound.sample_rate >= PACK_RATE_FLOOR) return false;
  editor.report.message_code = MSG_NO_PACKING;
  return true;
}

WorkResult pack_work(const CommandWork&) { return work_result(pack_file()); }

}  // namespace

// The packing shows the whole view and the new rate itself.
const CommandFrame PACK{.refused = rate_too_low,
                        .free_bytes = data_bytes,
                        .work = pack_work,
                        .undoable = true,
                        .changes_samples = whole_data};
