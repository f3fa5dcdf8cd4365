#include <algorithm>

#include "core/editor_state.h"
#include "core/work_files.h"
#include "formats/voc_blocks.h"
#include "formats/voc_format.h"
#include "platform/dos.h"

namespace {

// The samples a block gives the split: its payload as far as the file
// holds it; a silence block its length (the split skips its payload, as
// the card's driver does); a text block none.
uint64_t samples_of(const VocBlockHead& block, int64_t position, int64_t file_length) {
  if (block.type == VOC_BLOCK_TEXT) return 0;
  if (block.type == VOC_BLOCK_SILENCE) return voc_silence_samples(block);
  return static_cast<uint64_t>(
      std::min<int64_t>(voc_payload_size(block), std::max<int64_t>(0, file_length - position)));
}

}  // namespace

// Every block is walked by its length up to the end of the file, so that a
// packed block anywhere refuses the file and a truncated file still loads
// what it holds. Samples before the first voice data block would land in
// front of the work file's block head, so such files are refused; silence
// is no such sample, the split writes it behind the head. A block of type
// 8 or 9 answers at once: such a file is read by the stream of voc_stream.h.
int voc_check_counting(uint64_t* sample_count) {
  uint64_t samples = 0;
  if (sample_count != nullptr) *sample_count = 0;
  DosFile* file = dos_open(editor.sound.host_path, "rb");
  if (file == nullptr) return VOC_NOT_VOICE;
  const int64_t file_length = dos_length(file);

  uint8_t header[VOC_HEADER_SIZE];
  int result = VOC_NOT_VOICE;
  if (dos_read(file, header, VOC_HEADER_SIZE) == VOC_HEADER_SIZE && voc_header_matches(header, VOC_HEADER_SIZE)) {
    bool voice_seen = false;
    for (;;) {
      const VocBlockHead block = voc_read_block_head(file);
      if (block.end) {
        // A terminator or the end of the file accept; types above 9 do not.
        result = voice_seen && block.type <= VOC_BLOCK_VOICE_DATA_NEW ? VOC_OK : VOC_NOT_VOICE;
        break;
      }
      if (voc_block_is_newer(block.type)) {
        result = VOC_NEWER_BLOCKS;
        break;
      }
      if (block.length < static_cast<uint32_t>(block.counted)) break;  // malformed: not a voice file
      const uint32_t payload = voc_payload_size(block);
      if (block.type == VOC_BLOCK_VOICE_DATA) {
        if (block.head[4] != 0) {
          result = VOC_PACKED;
          break;
        }
        voice_seen = true;
      } else if (block.type != VOC_BLOCK_TEXT && block.type != VOC_BLOCK_SILENCE && payload > 0 && !voice_seen) {
        break;
      }
      const int64_t position = dos_tell(file);
      samples += samples_of(block, position, file_length);
      dos_seek(file, payload, DOS_SEEK_CUR);
      if (position + payload >= file_length) {
        // The file ends inside or right after this block: what it holds is loadable.
        result = voice_seen ? VOC_OK : VOC_NOT_VOICE;
        break;
      }
    }
  }
  dos_close(file);
  if (sample_count != nullptr && result == VOC_OK) *sample_count = samples;
  return result;
}

int voc_check() { return voc_check_counting(nullptr); }
