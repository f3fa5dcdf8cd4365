#include "shell/refresh.h"

#include "core/editor_state.h"
#include "core/history.h"
#include "core/view.h"
#include "platform/mouse.h"
#include "platform/os.h"
#include "screen/fields.h"
#include "screen/messages.h"
#include "screen/wave_view.h"
#include "shell/control_table.h"

namespace {

bool note_standing = false;

const ValueField& field_of(Control control) { return CONTROLS[control].panel.field; }

// The whole view anew: the wave, the section line under it and the length
// and marker fields.
void whole_view() {
  wave_clear();
  wave_draw();
  mouse_hide();
  section_line_draw(0, WAVE_LAST_COLUMN);
  loop_line_draw();
  field_redraw_length(field_of(CONTROL_LENGTH));
  field_redraw_mark(field_of(CONTROL_MARK1), editor.view.mark1_x);
  field_redraw_mark(field_of(CONTROL_MARK2), editor.view.mark2_x);
  mouse_show();
}

// A marker moved: the section line from the screen's edge to it (the
// other side of the other marker is black already), the length and its field.
void marker_moved(int black_x1, int black_x2, Control marker, uint16_t column) {
  mouse_hide();
  section_line_draw(black_x1, black_x2);
  field_redraw_length(field_of(CONTROL_LENGTH));
  field_redraw_mark(field_of(marker), column);
  mouse_show();
}

}  // namespace

void screen_refresh() {
  const uint16_t changes = editor.report.changes;
  editor.report.changes = CHANGED_NOTHING;
  os_note_unsaved(history_unsaved_changes());
  const ViewState& view = editor.view;
  if (changes & (CHANGED_SOUND | CHANGED_ZOOM)) whole_view();
  if ((changes & CHANGED_LOOP) && !(changes & (CHANGED_SOUND | CHANGED_ZOOM))) {
    mouse_hide();
    loop_line_draw();
    mouse_show();
  }
  if (changes & CHANGED_MARK1) marker_moved(0, view.mark1_x, CONTROL_MARK1, view.mark1_x);
  if (changes & CHANGED_MARK2) marker_moved(view.mark2_x, WAVE_LAST_COLUMN, CONTROL_MARK2, view.mark2_x);
  if (changes & CHANGED_LENGTH) field_redraw_length(field_of(CONTROL_LENGTH));
  // The seconds shown follow the rate; the byte count stays as it is.
  if (changes & CHANGED_RATE) {
    field_redraw_rate(field_of(CONTROL_RATE));
    if (editor.panel.show_seconds) field_redraw_length(field_of(CONTROL_LENGTH));
  }
  if (changes & CHANGED_NAME) {
    mouse_hide();
    field_redraw_file_name();
    mouse_show();
  }
  if (editor.report.note != nullptr) {
    progress_note_show(editor.report.note);
    editor.report.note = nullptr;
    note_standing = true;
  }
}

void screen_note_clear() {
  if (!note_standing) return;
  progress_note_clear();
  note_standing = false;
}
