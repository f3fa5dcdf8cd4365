/*
 * Moves bare 8-bit samples between a headerless file and the work data. The import checks room and
 * length, has write_work_data lay down header, block head, samples and terminator, and only then
 * updates the sound's fields; the export sends the samples alone. The caller's SampleCopy decides
 * how bytes change on the way.
 */
#include "formats/headerless.h"

#include "core/editor_state.h"
#include "core/messages.h"
#include "core/rebuild.h"
#include "core/room.h"
#include "core/work_buffers.h"
#include "core/work_files.h"
#include "formats/voc_write.h"
#include "platform/dos.h"
#include "platform/open_file.h"

namespace {

struct HeaderlessRequest {
  uint32_t samples;
  uint8_t time_constant;
  SampleCopy copy;
};

bool write_work_data(DosFile* data, uint8_t* buffer, void* request) {
  const HeaderlessRequest* file = static_cast<const HeaderlessRequest*>(request);
  OpenFile source(dos_open(editor.sound.host_path, "rb"));
  // The order is the layout of the work data, and the chain stops at the first failure: a source
  // that does not open leaves nothing written.
  return source.is_open() && voc_write_standard_header(data) &&
         voc_write_block_head(data, file->samples, file->time_constant) &&
         file->copy(source, data, file->samples, buffer) && write_terminator(data);
}

}  // namespace

uint8_t headerless_import(int64_t file_length, uint8_t time_constant, SampleCopy copy) {
  if (!work_folder_room_above(static_cast<uint64_t>(file_length) + WORK_FILE_OVERHEAD)) return MSG_DISK_FULL;
  if (file_length > static_cast<int64_t>(MAX_DATA_LENGTH)) return MSG_TOO_LONG;
  HeaderlessRequest request{static_cast<uint32_t>(file_length), time_constant, copy};
  uint8_t* buffer = work_buffer_alloc(COPY_BUFFER_SIZE);
  const bool ok = work_files_with_standard_header(write_work_data, buffer, &request);
  work_buffer_free(buffer);
  if (!ok) return write_failure_code();
  // Set only once the work files are written, so a refusal leaves the fields describing the old
  // sound.
  editor.sound.data_length = request.samples;
  sound_take_time_constant(time_constant);
  editor.sound.file_facts = eight_bit_mono_now();
  editor.sound.loop = NO_LOOP;
  return MSG_NONE;
}

bool headerless_export_work(DosFile* destination, uint8_t* buffer, SampleCopy copy) {
  OpenFile source(work_open(WORK_DATA_FILE, "rb"));
  // Stopping at data_length keeps the terminator behind the samples out of the exported file.
  return work_data_seek(source, 0) && copy(source, destination, editor.sound.data_length, buffer);
}

bool samples_copy(DosFile* source, DosFile* destination, uint32_t count, uint8_t* buffer) {
  return chunk_copy(source, destination, count, buffer) == count;
}
