// The three Hören commands: the whole work data under the play file's name,
// the marked section and a clip buffer copied into the play file.
#include <cstdio>

#include "core/command_frame.h"
#include "core/editor_state.h"
#include "core/work_files.h"
#include "platform/audio.h"
#include "screen/play_window.h"
#include "sound/buffer_refusals.h"
#include "sound/playback.h"
#include "sound/sound_commands.h"

namespace {

constexpr uint64_t PLAY_FILE_MARGIN = 50;

// The work data plays without a copy. Whatever happens in between, the
// rename back runs whenever the first one succeeded.
WorkResult play_whole_work(const CommandWork&) {
  // The rate may have been changed with the arrows since the data was written.
  bool ok = write_work_time_constant(editor.sound.time_constant) && work_rename(WORK_DATA_FILE, PLAY_FILE);
  if (ok) {
    play_popup(editor.sound.file_name, work_path(PLAY_FILE).c_str());
    ok = work_rename(PLAY_FILE, WORK_DATA_FILE);
  }
  return work_result(ok);
}

// Without audio out every Hören says so before anything else is looked at.
bool no_audio_out(const CommandCall&) {
  if (audio_available()) return false;
  editor.report.message_code = MSG_NO_AUDIO;
  return true;
}

// The section as the markers give it, unclamped: short views let Marke 2
// stand past the data's end, and only real samples play. Playing it leaves
// the length field's figure at the distance of the two (section_length),
// which is what the field shows from then on.
EffectRange section_to_play() {
  const EffectRange selection = selection_samples();
  editor.view.section_length = static_cast<int32_t>(selection.end - selection.start);
  const uint32_t to = selection.start + static_cast<uint32_t>(editor.view.section_length);
  return {selection.start, to > editor.sound.data_length ? editor.sound.data_length : to};
}

// An empty section plays nothing and says nothing.
bool section_refused(const CommandCall& call) {
  const EffectRange section = section_to_play();
  return no_audio_out(call) || section.start >= section.end;
}

uint64_t section_bytes(const CommandCall&) { return range_length(section_to_play()); }

WorkResult play_section_work(const CommandWork&) {
  const EffectRange section = section_to_play();
  const bool built = play_file_build(section.start, section.end, 0);
  if (built) play_popup(editor.sound.file_name, work_path(PLAY_FILE).c_str());
  work_delete(PLAY_FILE);
  return work_result(built);
}

// A buffer's refusals start from no message at all.
bool buffer_refused(const CommandCall& call) { return no_audio_out(call) || buffer_missing(call); }

// The popup names the buffer ("Puffer.007"); the status line keeps the loaded file's name.
WorkResult play_buffer_work(const CommandWork& work) {
  const bool built = play_file_build(0, 0, work.call.buffer_no);
  if (built) {
    char name[14];
    std::snprintf(name, sizeof name, "Puffer.%03d", work.call.buffer_no);
    play_popup(name, work_path(PLAY_FILE).c_str());
  }
  work_delete(PLAY_FILE);
  return work_result(built);
}

// Without a loop Shift+Space says so on the progress line.
bool loop_refused(const CommandCall& call) {
  if (no_audio_out(call)) return true;
  if (editor.sound.loop.set) return false;
  editor.report.note = "Keine Schleife gesetzt (Strg+L).";
  return true;
}

uint64_t looped_bytes(const CommandCall&) { return uint64_t(editor.sound.loop.last) + 1; }

WorkResult play_loop_work(const CommandWork&) {
  const SoundLoop loop = editor.sound.loop;
  const bool built = play_file_build_looped(loop);
  const LoopShown shown{editor.sound.data_length, loop.first, loop.last};
  if (built) play_popup(editor.sound.file_name, work_path(PLAY_FILE).c_str(), &shown);
  work_delete(PLAY_FILE);
  return work_result(built);
}

}  // namespace

// The progress line also goes when nothing played and the bar never ran;
// the popup shows the pointer again itself.
const CommandFrame PLAY_WHOLE{.refused = no_audio_out, .work = play_whole_work};
const CommandFrame PLAY_SECTION{.refused = section_refused,
                                .free_bytes = section_bytes,
                                .free_margin = PLAY_FILE_MARGIN,
                                .work = play_section_work};
const CommandFrame PLAY_BUFFER{
    .refused = buffer_refused, .free_bytes = buffer_bytes, .free_margin = PLAY_FILE_MARGIN, .work = play_buffer_work};
const CommandFrame PLAY_LOOP{
    .refused = loop_refused, .free_bytes = looped_bytes, .free_margin = PLAY_FILE_MARGIN, .work = play_loop_work};
