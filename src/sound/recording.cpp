#include "sound/recording.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "core/editor_state.h"
#include "core/hooks.h"
#include "core/messages.h"
#include "core/room.h"
#include "core/sound_loop.h"
#include "core/time_constants.h"
#include "core/work_files.h"
#include "formats/dither.h"
#include "formats/voc_write.h"
#include "platform/capture.h"
#include "platform/dos.h"
#include "platform/host_files.h"
#include "screen/fields.h"
#include "screen/file_names.h"
#include "screen/play_strip.h"
#include "screen/record_strip.h"
#include "sound/file_saving.h"

namespace {

constexpr size_t TAKE_SAMPLES = 16384;
// What the work folder must keep free beyond the samples: the terminator,
// the new "kopf.tmp" and a sector to spare.
constexpr uint64_t RECORD_MARGIN = WORK_FILE_OVERHEAD + 512;
// The level shows the peak of the last thirtieth of a second.
constexpr uint32_t LEVEL_PARTS_OF_A_SECOND = 30;
constexpr int MOST_RECORDINGS = 999;

struct Recording {
  uint8_t time_constant;
  uint32_t count = 0;
  uint8_t code = MSG_NONE;  // why it stopped by itself
  Dither dither;
  std::vector<float> taken = std::vector<float>(TAKE_SAMPLES);
  std::vector<uint8_t> bytes = std::vector<uint8_t>(TAKE_SAMPLES);
  // The distance from the zero line of the newest samples, as a ring.
  std::vector<uint8_t> recent;
  size_t recent_next = 0;
  int shown_width = 0;
  uint32_t shown_count = 0;
};

void remember_levels(Recording& recording, const uint8_t* samples, size_t count) {
  for (size_t index = 0; index < count; ++index) {
    recording.recent[recording.recent_next] =
        static_cast<uint8_t>(samples[index] >= 128 ? samples[index] - 128 : 128 - samples[index]);
    recording.recent_next = (recording.recent_next + 1) % recording.recent.size();
  }
}

// What has arrived into the file, up to the most a sound may hold and while
// the work folder has room; false when a write failed.
bool take_arrived(Recording& recording, DosFile* data) {
  for (;;) {
    const size_t got = capture_take(recording.taken.data(), recording.taken.size());
    if (got == 0) return true;
    size_t count = std::min<size_t>(got, MAX_DATA_LENGTH - recording.count);
    if (count < got) recording.code = MSG_TOO_LONG;
    if (!work_folder_room_above(count + RECORD_MARGIN)) {
      recording.code = MSG_DISK_FULL;
      return true;
    }
    for (size_t index = 0; index < count; ++index)
      recording.bytes[index] = dithered_sample(recording.taken[index], recording.dither);
    if (dos_write(data, recording.bytes.data(), count) != count) return false;
    recording.count += static_cast<uint32_t>(count);
    remember_levels(recording, recording.bytes.data(), count);
    if (recording.code != MSG_NONE) return true;
  }
}

// The length field counts up; the strip shows the level when it moved.
void show_progress(Recording& recording) {
  if (recording.count != recording.shown_count) {
    recording.shown_count = recording.count;
    editor.view.section_length = static_cast<int32_t>(recording.count);
    field_redraw_length(FIELD_LENGTH);
  }
  const uint8_t peak = *std::max_element(recording.recent.begin(), recording.recent.end());
  const int width = record_level_width(peak);
  if (width == recording.shown_width) return;
  recording.shown_width = width;
  record_strip_show(RECORD_PROGRESS.text, width);
}

bool write_recording(DosFile* data, uint8_t*, void* request) {
  Recording& recording = *static_cast<Recording*>(request);
  if (!voc_write_standard_header(data) || !voc_write_block_head(data, 0, recording.time_constant)) return false;
  for (;;) {
    // The poll comes before the samples are taken: what arrived with it is kept.
    const bool stop = strip_stop_asked();
    if (!take_arrived(recording, data)) return false;
    show_progress(recording);
    if (stop || recording.code != MSG_NONE) break;
  }
  return write_terminator(data) && dos_seek(data, VOC_HEADER_SIZE, DOS_SEEK_SET) &&
         voc_write_block_head(data, recording.count, recording.time_constant) && dos_seek(data, 0, DOS_SEEK_END);
}

// The first "AUFN_nnn.VOC" that no file of the current folder is called;
// past the last number, the last (which a save then will not replace).
std::string recording_target() {
  std::string target;
  for (int number = 1; number <= MOST_RECORDINGS; ++number) {
    char name[16];
    std::snprintf(name, sizeof name, "AUFN_%03d.VOC", number);
    target = current_folder_file(name);
    if (!host_file_facts(target).exists) break;
  }
  return target;
}

}  // namespace

WorkResult record_work(const CommandWork&) {
  if (!work_folder_room_above(RECORD_MARGIN)) {
    editor.report.message_code = MSG_DISK_FULL;
    return WORK_REFUSED;
  }
  const uint8_t time_constant = editor.sound.time_constant;
  const uint32_t rate = static_cast<uint32_t>(time_constant_file_rate(time_constant));
  if (!capture_start(rate)) {
    editor.report.message_code = MSG_NO_MICROPHONE;
    return WORK_REFUSED;
  }
  Recording recording;
  recording.time_constant = time_constant;
  recording.recent.assign(std::max<uint32_t>(1, rate / LEVEL_PARTS_OF_A_SECOND), 0);
  const int32_t section_length = editor.view.section_length;
  progress_line_show(RECORD_PROGRESS, 0);
  const bool recorded = work_files_with_standard_header(write_recording, nullptr, &recording);
  capture_stop();
  hook_progress_clear();
  if (!recorded) {
    editor.view.section_length = section_length;
    report_change(CHANGED_LENGTH);
    return WORK_FAILED;
  }
  editor.sound.data_length = recording.count;
  editor.sound.file_facts = eight_bit_mono_now();
  editor.sound.loop = NO_LOOP;  // a new sound, as a load brings one
  file_dialog_name_file(recording_target().c_str());
  report_change(CHANGED_NAME);
  editor.report.message_code = recording.code;
  return WORK_DONE;
}
