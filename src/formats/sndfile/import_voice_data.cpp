#include "formats/sndfile/import_voice_data.h"

#include "core/editor_state.h"
#include "core/hooks.h"
#include "core/messages.h"
#include "core/room.h"
#include "core/work_files.h"
#include "formats/sndfile/sound_import.h"
#include "formats/voc_write.h"
#include "platform/dos.h"

namespace {

struct ImportRequest {
  SoundImport* import;
  uint8_t code;  // the import's own, when it stopped
  uint32_t samples;
};

bool write_imported_data(DosFile* data, uint8_t*, void* request) {
  ImportRequest* imported = static_cast<ImportRequest*>(request);
  imported->code = sound_import_voice_data(imported->import, data, &imported->samples);
  return imported->code == MSG_NONE;
}

// What the sound will take in the work folder. A file that does not tell
// its length (an Ogg stream cut short) is taken at its own size: a disk
// that fills up all the same is caught by the writes.
uint64_t room_needed(const SoundImportPlan& plan, int64_t file_length) {
  const uint64_t samples = plan.length_known ? plan.expected_samples : static_cast<uint64_t>(file_length);
  return samples + WORK_FILE_OVERHEAD;
}

}  // namespace

uint8_t sound_import_voice_data(SoundImport* import, DosFile* destination, uint32_t* sample_count) {
  const SoundImportPlan plan = sound_import_plan(import);
  if (!voc_write_standard_header(destination) ||
      !voc_write_block_head(destination, plan.expected_samples, plan.time_constant))
    return MSG_FILE_ERROR;
  const SampleSink sink = [destination](const uint8_t* samples, size_t count) {
    return dos_write(destination, samples, count) == count;
  };
  uint32_t count = 0;
  const uint8_t code = sound_import_run(import, sink, &count);
  if (code != MSG_NONE) return code;
  if (!write_terminator(destination)) return MSG_FILE_ERROR;
  if (count != plan.expected_samples &&
      (!dos_seek(destination, VOC_HEADER_SIZE, DOS_SEEK_SET) ||
       !voc_write_block_head(destination, count, plan.time_constant) || !dos_seek(destination, 0, DOS_SEEK_END)))
    return MSG_FILE_ERROR;
  *sample_count = count;
  return MSG_NONE;
}

uint8_t sound_import_work_files(SoundImport* import, int64_t file_length) {
  const SoundImportPlan plan = sound_import_plan(import);
  if (!work_folder_room_above(room_needed(plan, file_length))) {
    sound_import_close(import);
    return MSG_DISK_FULL;
  }
  progress_line_show(IMPORT_PROGRESS, 0);
  ImportRequest request{import, MSG_NONE, 0};
  const bool ok = work_files_with_standard_header(write_imported_data, nullptr, &request);
  sound_import_close(import);
  hook_progress_clear();
  // A sample the sink could not write is a write like any other: 2 when the
  // disk was full.
  if (!ok) return request.code != MSG_NONE && request.code != MSG_FILE_ERROR ? request.code : write_failure_code();
  editor.sound.data_length = request.samples;
  sound_take_time_constant(plan.time_constant);
  editor.sound.file_facts = plan.source;
  editor.sound.loop = loop_of(plan.loop_start, plan.loop_end, request.samples);
  return MSG_NONE;
}
