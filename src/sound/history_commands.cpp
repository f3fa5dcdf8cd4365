#include "sound/history_commands.h"

#include "core/editor_state.h"
#include "core/history.h"
#include "core/room.h"
#include "platform/dos.h"
#include "screen/wave_view.h"
#include "sound/loading.h"

namespace {

// A step that could not be taken says why, as a command whose writes
// failed; the view is reset all the same, as after an effect.
void step_command(bool (*can_step)(), bool (*step)()) {
  if (!can_step()) return;
  dos_write_faults_clear();
  if (!step()) editor.message_code = write_failure_code();
  view_reset();
  rate_and_name_redraw();
}

}  // namespace

void undo_command() { step_command(history_can_undo, history_undo); }
void redo_command() { step_command(history_can_redo, history_redo); }
