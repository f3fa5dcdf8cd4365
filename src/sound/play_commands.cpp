// The three Hören commands: the whole work data under the play file's name,
// the marked section and a clip buffer copied into the play file.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/editor_state.h"
#include "core/messages.h"
#include "core/room.h"
#include "core/work_files.h"
#include "platform/dos.h"
#include "screen/messages.h"
#include "sound/playback.h"
#include "sound/sound_commands.h"
#include "sound/voc_format.h"

namespace {

constexpr uint64_t PLAY_FILE_MARGIN = 50;

bool room_for(uint64_t bytes) { return static_cast<uint64_t>(disk_free()) > bytes + PLAY_FILE_MARGIN; }

// The rate may have been changed with the arrows since the data was written.
bool write_current_time_constant() {
  DosFile* file = work_open(WORK_DATA_FILE, "rb+");
  if (file == nullptr) return false;
  const uint8_t time_constant = tc_from_rate(editor.sample_rate);
  const bool written = dos_seek(file, VOC_TC_OFFSET, DOS_SEEK_SET) && dos_write(file, &time_constant, 1) == 1;
  return dos_close(file) && written;
}

// Builds the play file, plays it and deletes it; the progress line is up
// before and gone after.
void play_through_play_file(uint32_t from, uint32_t to, int16_t buffer) {
  editor.message_code = MSG_PLAY_PREPARE;
  progress_show();
  const bool built = play_file_build(from, to, buffer);
  if (built) play_popup();
  work_delete(PLAY_FILE);
  progress_clear();
  if (!built) editor.message_code = MSG_FILE_ERROR;
}

}  // namespace

// The work data plays without a copy. Whatever happens in between, the
// rename back runs whenever the first one succeeded.
void play_whole_command() {
  editor.message_code = MSG_PLAY_PREPARE;
  progress_show();
  bool ok = write_current_time_constant() && work_rename(WORK_DATA_FILE, PLAY_FILE);
  if (ok) {
    play_popup();
    ok = work_rename(PLAY_FILE, WORK_DATA_FILE);
  }
  // Also clears the strip when nothing played and the bar never ran.
  progress_clear();
  if (!ok) editor.message_code = MSG_FILE_ERROR;
}

void play_section_command() {
  const uint32_t kept_start = editor.view_start;
  const uint32_t kept_end = editor.view_end;
  const double scale = editor.bytes_per_pixel;
  editor.view_end = static_cast<uint32_t>(std::trunc(editor.mark2_x * scale + editor.view_start));
  editor.view_start = editor.view_start + static_cast<uint32_t>(std::trunc(editor.mark1_x * scale));
  editor.section_length = static_cast<int32_t>(editor.view_end - editor.view_start);
  // Short views let Marke 2 stand past the data's end; only real samples play.
  const uint32_t from = editor.view_start;
  uint32_t to = from + static_cast<uint32_t>(editor.section_length);
  if (to > editor.data_length) to = editor.data_length;
  if (from < to) {
    if (room_for(to - from))
      play_through_play_file(from, to, 0);
    else
      editor.message_code = MSG_DISK_FULL;
  }
  editor.view_start = kept_start;
  editor.view_end = kept_end;
}

void play_buffer_command() {
  char kept_name[sizeof editor.file_name];
  std::memcpy(kept_name, editor.file_name, sizeof kept_name);
  std::snprintf(editor.file_name, sizeof editor.file_name, "Puffer.%03d", editor.buffer_no_play);
  editor.message_code = MSG_NONE;
  DosFile* buffer = work_open(buffer_file_name(editor.buffer_no_play).c_str(), "rb");
  if (buffer == nullptr) {
    editor.message_code = MSG_NO_BUFFER;
  } else {
    const int64_t length = dos_length(buffer);
    dos_close(buffer);
    if (room_for(static_cast<uint64_t>(length < 0 ? 0 : length)))
      play_through_play_file(0, 0, editor.buffer_no_play);
    else
      editor.message_code = MSG_DISK_FULL;
  }
  std::memcpy(editor.file_name, kept_name, sizeof kept_name);
}
