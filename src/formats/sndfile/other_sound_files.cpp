/*
 * Connects the format table to the libsndfile import and the WAV and IFF writers. Detection and
 * import both open the file through sound_import_open, one just for its code, the other to convert
 * it; the exports read the work data from its first sample.
 */
#include "formats/sndfile/other_sound_files.h"

#include "core/editor_state.h"
#include "core/messages.h"
#include "core/work_files.h"
#include "formats/sndfile/import_voice_data.h"
#include "formats/sndfile/sound_import.h"
#include "formats/sndfile/wav_export.h"
#include "platform/dos.h"
#include "platform/open_file.h"

FormatMatch other_sound_detect(const char* host_path) {
  uint8_t code = MSG_NONE;
  // The import is closed at once, as only the code matters here; after a refusal the pointer is
  // null, which sound_import_close accepts.
  sound_import_close(sound_import_open(host_path, &code));
  // A file too long to load is still one of ours: its refusal says why.
  return code == MSG_UNKNOWN_FORMAT ? FORMAT_NO_MATCH : FORMAT_MATCH_BY_CONTENT;
}

uint8_t other_sound_import(int64_t file_length) {
  uint8_t code = MSG_NONE;
  SoundImport* import = sound_import_open(editor.sound.host_path, &code);
  // sound_import_work_files closes the import on success and refusal alike, so closing it here
  // would free it twice.
  return import == nullptr ? code : sound_import_work_files(import, file_length);
}

bool other_sound_export_work(DosFile* destination, uint8_t* buffer, void*) {
  OpenFile source(work_open(WORK_DATA_FILE, "rb"));
  return work_data_seek(source, 0) && wav_export(source, editor.sound.data_length, editor.sound.time_constant,
                                                 destination, buffer, editor.sound.loop);
}

bool iff_export_work(DosFile* destination, uint8_t* buffer, void*) {
  OpenFile source(work_open(WORK_DATA_FILE, "rb"));
  return work_data_seek(source, 0) &&
         iff_export(source, editor.sound.data_length, editor.sound.time_constant, destination, buffer);
}
