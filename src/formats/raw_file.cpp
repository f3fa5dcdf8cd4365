/*
 * Recognises raw files by extension alone and passes their bytes unchanged through the headerless
 * import and export.
 */
#include "formats/raw_file.h"

#include "core/editor_state.h"
#include "formats/headerless.h"
#include "platform/host_files.h"

FormatMatch raw_detect(const char* host_path) {
  return host_name_ends_with(host_path, ".raw") ? FORMAT_MATCH_BY_EXTENSION : FORMAT_NO_MATCH;
}

uint8_t raw_import(int64_t file_length) {
  // Before the first load the record holds no rate at all.
  const uint8_t time_constant = editor.sound.sample_rate != 0 ? editor.sound.time_constant : RAW_FIRST_TIME_CONSTANT;
  // With no rate held yet, constant 165 gives 1000000 / 91, about 10989 Hz.
  return headerless_import(file_length, time_constant, samples_copy);
}

bool raw_export_work(DosFile* destination, uint8_t* buffer, void*) {
  return headerless_export_work(destination, buffer, samples_copy);
}
