/*
 * Builds the temporary play file from a range of the work data, a whole buffer file or the looped
 * sound. Both entry points allocate a copy buffer, pass a writer and its request to
 * work_file_write, and free the buffer whether or not that succeeds. The writers put the work
 * header first, then the sample blocks.
 */
#include "sound/playback.h"

#include <string>

#include "core/editor_state.h"
#include "core/rebuild.h"
#include "core/work_buffers.h"
#include "core/work_files.h"
#include "formats/voc_write.h"
#include "platform/dos.h"
#include "platform/open_file.h"

namespace {

struct PlaySource {
  uint32_t from, to;
  int16_t buffer;
};

bool write_play_file(DosFile* play, uint8_t* copy, void* request) {
  const PlaySource& wanted = *static_cast<const PlaySource*>(request);
  uint32_t to = wanted.to;
  std::string source_name = WORK_DATA_FILE;
  if (wanted.buffer != 0) {
    source_name = buffer_file_name(wanted.buffer);
    // A negative or zero length becomes 0, so no samples are asked for.
    const int64_t length = work_file_length(source_name.c_str());
    to = length > 0 ? static_cast<uint32_t>(length) : 0;
  }
  OpenFile source(work_open(source_name.c_str(), "rb"));
  // A buffer file is read from its first byte; only the work data needs a seek.
  const bool placed = wanted.buffer != 0 || work_data_seek(source, wanted.from);
  // The unsigned subtraction would wrap: from 500 and to 300 must give 0.
  const uint32_t count = to > wanted.from ? to - wanted.from : 0;
  OpenFile header(work_open(WORK_HEADER_FILE, "rb"));
  return placed && source.is_open() && header.is_open() &&
         chunk_copy(header, play, VOC_HEADER_SIZE, copy) == VOC_HEADER_SIZE &&
         voc_write_blocks(source, play, count, PLAY_BLOCK_SAMPLES, editor.sound.time_constant, copy);
}

bool write_looped_play_file(DosFile* play, uint8_t* copy, void* request) {
  const SoundLoop& loop = *static_cast<const SoundLoop*>(request);
  OpenFile source(work_open(WORK_DATA_FILE, "rb"));
  OpenFile header(work_open(WORK_HEADER_FILE, "rb"));
  // loop.last is inclusive: a last of 999 takes 1000 samples.
  return work_data_seek(source, 0) && header.is_open() &&
         chunk_copy(header, play, VOC_HEADER_SIZE, copy) == VOC_HEADER_SIZE &&
         voc_write_looped_blocks(source, play, loop.last + 1, loop, PLAY_BLOCK_SAMPLES, editor.sound.time_constant,
                                 copy);
}

}  // namespace

bool play_file_build_looped(const SoundLoop& loop) {
  uint8_t* copy = work_buffer_alloc(COPY_BUFFER_SIZE);
  // The request is passed as a non-const pointer, so the const loop is copied.
  SoundLoop wanted = loop;
  const bool ok = work_file_write(PLAY_FILE, write_looped_play_file, copy, &wanted);
  work_buffer_free(copy);
  return ok;
}

bool play_file_build(uint32_t from, uint32_t to, int16_t buffer) {
  uint8_t* copy = work_buffer_alloc(COPY_BUFFER_SIZE);
  PlaySource source{from, to, buffer};
  const bool ok = work_file_write(PLAY_FILE, write_play_file, copy, &source);
  work_buffer_free(copy);
  return ok;
}
