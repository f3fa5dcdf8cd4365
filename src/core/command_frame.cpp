/*
 * Carries a command through a fixed order that its row fills in. A refusal at the start returns
 * with no buffer taken and no history step begun. The work and the steps around it share the
 * global editor, so figures of the old sound are read before the work runs, and the loop, the
 * history and the view are settled after it.
 */
#include "core/command_frame.h"

#include "core/history.h"
#include "core/hooks.h"
#include "core/room.h"
#include "core/work_buffers.h"
#include "platform/dos.h"

namespace {

bool refused(const CommandFrame& frame, const CommandCall& call) {
  if (frame.refused != nullptr && frame.refused(call)) return true;
  const bool own_space = frame.free_space != nullptr;
  const auto free_space = [&frame, &call, own_space] { return own_space ? frame.free_space(call) : disk_free(); };
  const bool history_gives_way = !own_space || (frame.free_space_shared != nullptr && frame.free_space_shared(call));
  // The need is the row's bytes plus its margin: 20000 and 1000 ask for more than 21000 free.
  // Growth is checked last, so a command short of both is refused for the space.
  if (frame.free_bytes != nullptr &&
      !command_has_room(frame.free_bytes(call) + frame.free_margin, free_space, history_gives_way))
    return true;
  return frame.growth != nullptr && !command_may_grow_by(frame.growth(call));
}

void take_buffers(const CommandFrame& frame, uint8_t** first, uint8_t** second) {
  if (frame.buffer_timing == NO_BUFFERS) return;
  // A size of 0 leaves the pointer null, and the work gets it so.
  if (frame.first_buffer_size != 0) *first = work_buffer_alloc(frame.first_buffer_size);
  if (frame.second_buffer_size != 0) *second = work_buffer_alloc(frame.second_buffer_size);
}

// The step is recorded once the buffers are taken, so that running out of
// memory copies nothing, and behind the progress line, which stands while
// the history copies.
void history_before(const CommandFrame& frame, const CommandCall& call) {
  const uint64_t growth = frame.growth != nullptr ? frame.growth(call) : 0;
  const uint64_t figure = frame.free_bytes != nullptr ? frame.free_bytes(call) + frame.free_margin : 0;
  const EffectRange rewritten = frame.rewrites_in_place != nullptr ? frame.rewrites_in_place(call) : EffectRange{0, 0};
  // The larger figure is the room the history must leave free beside its own copy: growth 5000
  // against 21000 gives 21000, and without a free-space rule 5000.
  history_step_begin(rewritten, growth > 0, figure > growth ? figure : growth, frame.streams);
}

EffectRange samples_changed(const CommandFrame& frame, const CommandCall& call) {
  if (frame.changes_samples != nullptr) return frame.changes_samples(call);
  if (frame.rewrites_in_place != nullptr) return frame.rewrites_in_place(call);
  return call_scope_range(call);
}

bool view_to_reset(AfterWork after, WorkResult result) {
  switch (after) {
    // A failed work still resets the view here, since it may have rewritten part of the data.
    case AFTER_VIEW_RESET: return result != WORK_VIEW_KEPT && result != WORK_REFUSED;
    case AFTER_VIEW_RESET_IF_DONE: return result == WORK_DONE;
    case AFTER_LINE_ONLY: return false;
  }
  return false;
}

}  // namespace

uint64_t data_bytes(const CommandCall&) { return editor.sound.data_length; }
EffectRange whole_data(const CommandCall&) { return {0, editor.sound.data_length}; }
EffectRange call_scope_range(const CommandCall& call) { return scope_range(call.scope); }

// The refusals come before the progress line, which would clear their code.
void command_run(const CommandFrame& frame, const CommandCall& call) {
  if (refused(frame, call)) return;
  uint8_t* first = nullptr;
  uint8_t* second = nullptr;
  if (frame.buffer_timing == BUFFERS_BEFORE_PROGRESS) take_buffers(frame, &first, &second);
  const bool with_line = call.progress.text != nullptr;
  if (with_line) progress_line_show(call.progress, call.buffer_no);
  if (frame.buffer_timing == BUFFERS_AFTER_PROGRESS) take_buffers(frame, &first, &second);
  const bool loop_follows = frame.undoable && !frame.brings_loop;
  // Asked before the work, because whole_data reads data_length, which the work may change. Data
  // growing from 1000 to 1500 samples gives the range 0 to 1000.
  const EffectRange changed = loop_follows ? samples_changed(frame, call) : EffectRange{0, 0};
  const uint32_t old_length = editor.sound.data_length;
  if (frame.undoable) history_before(frame, call);
  dos_write_faults_clear();
  const WorkResult result = frame.work({first, second, call});
  // Comes before the step ends, because history_step_end may record the loop as the saved one.
  if (loop_follows) loop_follow_change(changed.start, changed.end, old_length, editor.sound.data_length);
  if (frame.undoable) history_step_end(result == WORK_FAILED || result == WORK_REFUSED);
  work_buffer_free(second);
  work_buffer_free(first);
  // WORK_REFUSED is left out, so the code the work set itself stays.
  if (result == WORK_FAILED) editor.report.message_code = write_failure_code();
  if (view_to_reset(frame.after, result)) view_show_all();
  if (with_line) hook_progress_clear();
}
