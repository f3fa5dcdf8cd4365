#include "core/command_frame.h"

#include "core/editor_state.h"
#include "core/history.h"
#include "core/hooks.h"
#include "core/room.h"
#include "core/work_buffers.h"
#include "platform/dos.h"

namespace {

bool refused(const CommandFrame& frame) {
  if (frame.refused != nullptr && frame.refused()) return true;
  const bool own_space = frame.free_space != nullptr;
  uint32_t (*free_space)() = own_space ? frame.free_space : disk_free;
  const bool history_gives_way = !own_space || (frame.free_space_shared != nullptr && frame.free_space_shared());
  if (frame.free_bytes != nullptr &&
      !command_has_room(frame.free_bytes() + frame.free_margin, free_space, history_gives_way))
    return true;
  return frame.growth != nullptr && !command_may_grow_by(frame.growth());
}

void take_buffers(const CommandFrame& frame, CommandWork* work) {
  if (frame.buffer_timing == NO_BUFFERS) return;
  if (frame.first_buffer_size != 0) work->first_buffer = work_buffer_alloc(frame.first_buffer_size);
  if (frame.second_buffer_size != 0) work->second_buffer = work_buffer_alloc(frame.second_buffer_size);
}

// The step is recorded once the buffers are taken, so that running out of
// memory copies nothing, and behind the progress line, which stands while
// the history copies.
void history_before(const CommandFrame& frame) {
  const uint64_t growth = frame.growth != nullptr ? frame.growth() : 0;
  const uint64_t figure = frame.free_bytes != nullptr ? frame.free_bytes() + frame.free_margin : 0;
  const EffectRange rewritten = frame.rewrites_in_place != nullptr ? frame.rewrites_in_place() : EffectRange{0, 0};
  history_step_begin(rewritten, growth > 0, figure > growth ? figure : growth, frame.streams);
}

bool view_to_reset(AfterWork after, WorkResult result) {
  switch (after) {
    case AFTER_VIEW_RESET: return result != WORK_VIEW_KEPT;
    case AFTER_VIEW_RESET_IF_DONE: return result == WORK_DONE;
    case AFTER_LINE_ONLY: return false;
  }
  return false;
}

}  // namespace

uint64_t data_bytes() { return editor.data_length; }
EffectRange whole_data() { return {0, editor.data_length}; }

// The refusals come before the progress line, which would clear their code.
void command_run(const CommandFrame& frame, const void* request) {
  if (refused(frame)) return;
  CommandWork work{nullptr, nullptr, request};
  if (frame.buffer_timing == BUFFERS_BEFORE_PROGRESS) take_buffers(frame, &work);
  editor.message_code = frame.progress;
  hook_progress_show();
  if (frame.buffer_timing == BUFFERS_AFTER_PROGRESS) take_buffers(frame, &work);
  if (frame.undoable) history_before(frame);
  dos_write_faults_clear();
  const WorkResult result = frame.work(work);
  if (frame.undoable) history_step_end(result == WORK_FAILED);
  work_buffer_free(work.second_buffer);
  work_buffer_free(work.first_buffer);
  if (result == WORK_FAILED) editor.message_code = write_failure_code();
  if (view_to_reset(frame.after, result)) hook_view_reset();
  hook_progress_clear();
}
