#include <cstring>
#include <optional>

#include "core/editor_state.h"
#include "core/rebuild.h"
#include "core/time_constants.h"
#include "core/work_buffers.h"
#include "core/work_files.h"
#include "formats/voc_blocks.h"
#include "formats/voc_format.h"
#include "platform/dos.h"
#include "platform/open_file.h"

namespace {

// The byte a silence block stands for: what the card's driver plays for
// one (card/voice_driver.cpp), so that the sound plays as the file did.
constexpr uint8_t SILENCE_SAMPLE = 128;

bool write_silence(DosFile* data, uint32_t count, uint8_t* buffer) {
  for (uint32_t left = count; left > 0;) {
    const uint32_t piece = left < COPY_PIECE ? left : static_cast<uint32_t>(COPY_PIECE);
    std::memset(buffer, SILENCE_SAMPLE, piece);
    if (dos_write(data, buffer, piece) != piece) return false;
    left -= piece;
  }
  return true;
}

// What the walk carries from block to block.
struct SplitWalk {
  int32_t rate;            // of the first voice data block; 0 until one came
  uint8_t time_constant;   // of that block
  uint32_t early_silence;  // samples of silence before it, written behind its head
  // The first repeat block pair: where its repeat starts and, once its end
  // came, the loop it makes. The samples inside play once here.
  int64_t repeat_start;  // -1 before a repeat block
  SoundLoop loop;
};

// The sample the next byte written to the work data will be.
int64_t samples_so_far(DosFile* data, const SplitWalk& walk) {
  return walk.rate != 0 ? dos_tell(data) - work_data_offset(0) : walk.early_silence;
}

void note_repeat(DosFile* data, uint8_t type, SplitWalk* walk) {
  if (walk->loop.set) return;
  const int64_t here = samples_so_far(data, *walk);
  if (type == VOC_BLOCK_REPEAT) walk->repeat_start = here;
  if (type == VOC_BLOCK_REPEAT_END && walk->repeat_start >= 0 && here > walk->repeat_start)
    walk->loop = {true, static_cast<uint32_t>(walk->repeat_start), static_cast<uint32_t>(here - 1)};
}

bool write_first_head(DosFile* data, const VocBlockHead& block, SplitWalk* walk, uint8_t* buffer) {
  walk->rate = rate_from_tc(block.head[3]);
  walk->time_constant = block.head[3];
  const uint8_t head[6] = {VOC_BLOCK_VOICE_DATA, block.head[0], block.head[1],
                           block.head[2],        block.head[3], block.head[4]};
  return dos_write(data, head, sizeof head) == sizeof head && write_silence(data, walk->early_silence, buffer);
}

// A silence block is its length in samples; what its length field counts
// beyond its head is skipped, as the driver skips it.
bool take_silence(DosFile* source, DosFile* data, const VocBlockHead& block, SplitWalk* walk, uint8_t* buffer) {
  dos_seek(source, voc_payload_size(block), DOS_SEEK_CUR);
  if (walk->rate != 0) return write_silence(data, voc_silence_samples(block), buffer);
  walk->early_silence += voc_silence_samples(block);
  return true;
}

// Copies the samples of every block behind one voice data block head; answers
// the rate of the first voice data block, 0 when the walk failed, and keeps
// its time constant.
int32_t copy_blocks(DosFile* source, DosFile* data, uint8_t* buffer, uint8_t* time_constant, SoundLoop* loop) {
  SplitWalk walk{};
  walk.repeat_start = -1;
  for (;;) {
    const VocBlockHead block = voc_read_block_head(source);
    if (block.end) break;
    if (walk.rate == 0 && block.type == VOC_BLOCK_VOICE_DATA && !write_first_head(data, block, &walk, buffer)) return 0;
    const uint32_t payload = voc_payload_size(block);
    if (block.type == VOC_BLOCK_TEXT) {
      // Text is dropped, exactly its length: the next block starts right behind it.
      dos_seek(source, payload, DOS_SEEK_CUR);
      continue;
    }
    if (block.type == VOC_BLOCK_SILENCE) {
      if (!take_silence(source, data, block, &walk, buffer)) return 0;
      continue;
    }
    // A repeat starts behind its block's samples; it ends before them.
    if (block.type == VOC_BLOCK_REPEAT_END) note_repeat(data, block.type, &walk);
    const uint32_t copied = chunk_copy(source, data, payload, buffer);
    if (!dos_ok(data)) return 0;
    if (copied < payload) break;  // the file ends inside this block
    if (block.type == VOC_BLOCK_REPEAT) note_repeat(data, block.type, &walk);
  }
  *time_constant = walk.time_constant;
  *loop = walk.loop;
  return walk.rate;
}

struct SplitFile {
  uint8_t header[VOC_HEADER_SIZE];
  int32_t rate;  // of the first voice data block; 0 until the walk succeeded
  uint8_t time_constant;
  SoundLoop loop;
};

bool write_split_data(DosFile* data, uint8_t* buffer, void* request) {
  SplitFile* split = static_cast<SplitFile*>(request);
  OpenFile source(dos_open(editor.sound.host_path, "rb"));
  if (dos_read(source, split->header, VOC_HEADER_SIZE) != VOC_HEADER_SIZE ||
      dos_write(data, split->header, VOC_HEADER_SIZE) != VOC_HEADER_SIZE)
    return false;
  split->rate = copy_blocks(source, data, buffer, &split->time_constant, &split->loop);
  return split->rate != 0 && write_terminator(data);
}

bool write_split_header(DosFile* header, uint8_t*, void* request) {
  return dos_write(header, static_cast<const SplitFile*>(request)->header, VOC_HEADER_SIZE) == VOC_HEADER_SIZE;
}

}  // namespace

// The new work data and header are built in scratch files and only then take
// the names "daten.tmp" and "kopf.tmp", so a failed write keeps the sound
// that was loaded before, header included.
bool work_split() {
  uint8_t* buffer = work_buffer_alloc(COPY_BUFFER_SIZE);
  SplitFile split{};
  bool ok = work_file_write(BUFFER_SCRATCH_FILE, write_split_data, buffer, &split);
  work_buffer_free(buffer);
  ok = ok && work_file_write(CUT_SCRATCH_FILE, write_split_header, nullptr, &split);
  const std::optional<uint32_t> length = ok ? refresh_length_field(BUFFER_SCRATCH_FILE) : std::nullopt;
  ok = length && work_file_replace(CUT_SCRATCH_FILE, WORK_HEADER_FILE) &&
       work_file_replace(BUFFER_SCRATCH_FILE, WORK_DATA_FILE);
  if (!ok) {
    work_delete(CUT_SCRATCH_FILE);
    work_delete(BUFFER_SCRATCH_FILE);
    return false;
  }
  editor.sound.data_length = *length;
  sound_take_time_constant(split.time_constant);
  editor.sound.loop = split.loop.set && split.loop.last < *length ? split.loop : NO_LOOP;
  return true;
}
