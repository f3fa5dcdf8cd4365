#include "formats/voc_file.h"

#include "core/editor_state.h"
#include "core/messages.h"
#include "core/room.h"
#include "core/work_files.h"
#include "formats/voc_blocks.h"
#include "formats/voc_format.h"
#include "formats/voc_write.h"
#ifndef TONQUIRL_WITHOUT_SOUND_LIBRARIES
#include "formats/sndfile/voc_stream_import.h"
#endif
#include "platform/dos.h"
#include "platform/open_file.h"

FormatMatch voc_detect(const char* host_path) {
  uint8_t header[VOC_HEADER_SIZE];
  OpenFile file(dos_open(host_path, "rb"));
  const bool read = file.is_open() && dos_read(file, header, VOC_HEADER_SIZE) == VOC_HEADER_SIZE;
  return read && voc_header_matches(header, VOC_HEADER_SIZE) ? FORMAT_MATCH_BY_CONTENT : FORMAT_NO_MATCH;
}

namespace {

// Without libsndfile and libsoxr (the browser's build) the newer blocks
// stay what the older walk makes of them: no voice file.
uint8_t newer_blocks_import([[maybe_unused]] int64_t file_length) {
#ifndef TONQUIRL_WITHOUT_SOUND_LIBRARIES
  return voc_stream_import(file_length);
#else
  return MSG_NOT_VOC;
#endif
}

}  // namespace

uint8_t voc_import(int64_t file_length) {
  if (!work_folder_room_above(static_cast<uint64_t>(file_length))) return MSG_DISK_FULL;
  uint64_t samples = 0;
  switch (voc_check_counting(&samples)) {
    case VOC_NOT_VOICE: return MSG_NOT_VOC;
    case VOC_PACKED: return MSG_PACKED;
    case VOC_NEWER_BLOCKS: return newer_blocks_import(file_length);
    default: break;
  }
  if (samples > MAX_DATA_LENGTH) return MSG_TOO_LONG;
  // Silence blocks make a work file larger than the file they come from.
  if (samples + WORK_FILE_OVERHEAD > static_cast<uint64_t>(file_length) &&
      !work_folder_room_above(samples + WORK_FILE_OVERHEAD))
    return MSG_DISK_FULL;
  if (!work_split()) return write_failure_code();
  editor.sound.file_facts = eight_bit_mono_now();
  return MSG_NONE;
}

namespace {
// The most samples a block's 24-bit length field counts beside its head.
constexpr uint32_t LONGEST_BLOCK = 0xFFFFFF - 2;
}  // namespace

// The time constant is the kept one: the byte in "daten.tmp" is only brought
// up to date when the whole data is played.
bool voc_export_work(DosFile* destination, uint8_t* buffer, void*) {
  OpenFile source(work_open(WORK_DATA_FILE, "rb"));
  const SoundLoop& loop = editor.sound.loop;
  if (loop.set)
    return work_data_seek(source, 0) && voc_write_standard_header(destination) &&
           voc_write_looped_blocks(source, destination, editor.sound.data_length, loop, LONGEST_BLOCK,
                                   editor.sound.time_constant, buffer);
  return work_data_seek(source, 0) && voc_write_standard_header(destination) &&
         voc_write_block_head(destination, editor.sound.data_length, editor.sound.time_constant) &&
         chunk_copy(source, destination, editor.sound.data_length, buffer) == editor.sound.data_length &&
         write_terminator(destination);
}
