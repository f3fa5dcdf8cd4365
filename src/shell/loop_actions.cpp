/*
 * Sets or clears the sound's loop, reporting CHANGED_LOOP for the screen refresh.
 */
#include "shell/loop_actions.h"

#include "core/editor_state.h"
#include "core/sound_loop.h"
#include "core/view.h"

void loop_from_section(const CommandCall&) {
  const EffectRange section = section_range();
  const SoundLoop loop = loop_of(section.start, section.end, editor.sound.data_length);
  // An unset result returns unreported and keeps the old loop.
  if (!loop.set) return;
  editor.sound.loop = loop;
  report_change(CHANGED_LOOP);
}

void loop_clear(const CommandCall&) {
  if (!editor.sound.loop.set) return;
  editor.sound.loop = NO_LOOP;
  report_change(CHANGED_LOOP);
}
