// The three Hören commands: the whole work data under the play file's name,
// the marked section and a clip buffer copied into the play file.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/command_frame.h"
#include "core/editor_state.h"
#include "core/work_files.h"
#include "platform/audio.h"
#include "platform/dos.h"
#include "sound/buffer_refusals.h"
#include "sound/playback.h"
#include "sound/sound_commands.h"

namespace {

constexpr uint64_t PLAY_FILE_MARGIN = 50;

// The work data plays without a copy. Whatever happens in between, the
// rename back runs whenever the first one succeeded.
WorkResult play_whole_work(const CommandWork&) {
  // The rate may have been changed with the arrows since the data was written.
  bool ok = write_work_time_constant(editor.time_constant) && work_rename(WORK_DATA_FILE, PLAY_FILE);
  if (ok) {
    play_popup();
    ok = work_rename(PLAY_FILE, WORK_DATA_FILE);
  }
  return work_result(ok);
}

struct PlayCopy {
  uint32_t from, to;
  int16_t buffer;  // 0: samples from..to-1 of the work data
};

// Builds the play file, plays it and deletes it.
WorkResult play_copy_work(const CommandWork& work) {
  const PlayCopy* copy = static_cast<const PlayCopy*>(work.request);
  const bool built = play_file_build(copy->from, copy->to, copy->buffer);
  if (built) play_popup();
  work_delete(PLAY_FILE);
  return work_result(built);
}

// Without audio out every Hören says so before anything else is looked at.
bool no_audio_out() {
  if (audio_available()) return false;
  editor.message_code = MSG_NO_AUDIO;
  return true;
}

// While the section plays, view_start and view_end stand at its ends. Short
// views let Marke 2 stand past the data's end; only real samples play.
uint32_t section_end() {
  const uint32_t to = editor.view_start + static_cast<uint32_t>(editor.section_length);
  return to > editor.data_length ? editor.data_length : to;
}

// An empty section plays nothing and says nothing.
bool section_refused() { return no_audio_out() || editor.view_start >= section_end(); }

uint64_t section_bytes() { return section_end() - editor.view_start; }

// A buffer's refusals start from no message at all.
bool buffer_refused() { return no_audio_out() || buffer_missing<&EditorState::buffer_no_play>(); }

// The progress line also goes when nothing played and the bar never ran;
// the popup shows the pointer again itself.
constexpr CommandFrame PLAY_WHOLE{
    .progress = MSG_PLAY_PREPARE, .refused = no_audio_out, .work = play_whole_work, .after = AFTER_LINE_ONLY};
constexpr CommandFrame PLAY_SECTION{.progress = MSG_PLAY_PREPARE,
                                    .refused = section_refused,
                                    .free_bytes = section_bytes,
                                    .free_margin = PLAY_FILE_MARGIN,
                                    .work = play_copy_work,
                                    .after = AFTER_LINE_ONLY};
constexpr CommandFrame PLAY_BUFFER{.progress = MSG_PLAY_PREPARE,
                                   .refused = buffer_refused,
                                   .free_bytes = buffer_bytes<&EditorState::buffer_no_play>,
                                   .free_margin = PLAY_FILE_MARGIN,
                                   .work = play_copy_work,
                                   .after = AFTER_LINE_ONLY};

}  // namespace

void play_whole_command() { command_run(PLAY_WHOLE); }

void play_section_command() {
  const uint32_t kept_start = editor.view_start;
  const uint32_t kept_end = editor.view_end;
  const double scale = editor.bytes_per_pixel;
  editor.view_end = static_cast<uint32_t>(std::trunc(editor.mark2_x * scale + editor.view_start));
  editor.view_start = editor.view_start + static_cast<uint32_t>(std::trunc(editor.mark1_x * scale));
  editor.section_length = static_cast<int32_t>(editor.view_end - editor.view_start);
  const PlayCopy copy{editor.view_start, section_end(), 0};
  command_run(PLAY_SECTION, &copy);
  editor.view_start = kept_start;
  editor.view_end = kept_end;
}

void play_buffer_command() {
  char kept_name[sizeof editor.file_name];
  std::memcpy(kept_name, editor.file_name, sizeof kept_name);
  std::snprintf(editor.file_name, sizeof editor.file_name, "Puffer.%03d", editor.buffer_no_play);
  const PlayCopy copy{0, 0, editor.buffer_no_play};
  command_run(PLAY_BUFFER, &copy);
  std::memcpy(editor.file_name, kept_name, sizeof kept_name);
}
