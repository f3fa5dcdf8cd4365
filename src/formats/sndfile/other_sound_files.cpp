#include "formats/sndfile/other_sound_files.h"

#include "core/editor_state.h"
#include "core/hooks.h"
#include "core/messages.h"
#include "core/room.h"
#include "core/time_constants.h"
#include "core/work_files.h"
#include "formats/sndfile/import_voice_data.h"
#include "formats/sndfile/sound_import.h"
#include "formats/sndfile/wav_export.h"
#include "formats/voc_write.h"
#include "platform/dos.h"
#include "platform/open_file.h"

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

FormatMatch other_sound_detect(const char* host_path) {
  uint8_t code = MSG_NONE;
  sound_import_close(sound_import_open(host_path, &code));
  // A file too long to load is still one of ours: its refusal says why.
  return code == MSG_UNKNOWN_FORMAT ? FORMAT_NO_MATCH : FORMAT_MATCH_BY_CONTENT;
}

uint8_t other_sound_import(int64_t file_length) {
  uint8_t code = MSG_NONE;
  SoundImport* import = sound_import_open(editor.sound.host_path, &code);
  if (import == nullptr) return code;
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
  return MSG_NONE;
}

bool other_sound_export_work(DosFile* destination, uint8_t* buffer, void*) {
  OpenFile source(work_open(WORK_DATA_FILE, "rb"));
  return work_data_seek(source, 0) &&
         wav_export(source, editor.sound.data_length, editor.sound.time_constant, destination, buffer);
}
