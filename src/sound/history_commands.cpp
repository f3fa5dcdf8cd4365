// Undo and redo as rows of the command frame: a step of the history
// (core/history.h) taken back or again, then the view reset as after any
// effect and the rate and name fields shown anew. With no step to take
// they change nothing and leave a note saying so for the progress line. A
// step that could not be taken says why, as a command whose writes failed;
// the view is reset all the same.
#include "core/command_frame.h"
#include "core/editor_state.h"
#include "core/history.h"
#include "core/messages.h"
#include "sound/sound_commands.h"

namespace {

bool nothing_left(bool can_step, const char* note) {
  if (!can_step) editor.report.note = note;
  return !can_step;
}

bool nothing_to_undo(const CommandCall&) { return nothing_left(history_can_undo(), NOTHING_TO_UNDO); }
bool nothing_to_redo(const CommandCall&) { return nothing_left(history_can_redo(), NOTHING_TO_REDO); }

WorkResult stepped(bool ok) {
  report_change(CHANGED_RATE | CHANGED_NAME);
  return work_result(ok);
}

WorkResult undo_work(const CommandWork&) { return stepped(history_undo()); }
WorkResult redo_work(const CommandWork&) { return stepped(history_redo()); }

}  // namespace

const CommandFrame UNDO{.refused = nothing_to_undo, .work = undo_work, .after = AFTER_VIEW_RESET};
const CommandFrame REDO{.refused = nothing_to_redo, .work = redo_work, .after = AFTER_VIEW_RESET};
