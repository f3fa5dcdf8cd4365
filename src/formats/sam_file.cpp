/*
 * Loads and saves signed samples through the headerless import and export, with sam_copy as the
 * conversion in both directions.
 */
#include "formats/sam_file.h"

#include "core/work_files.h"
#include "formats/headerless.h"
#include "platform/dos.h"
#include "platform/host_files.h"

FormatMatch sam_detect(const char* host_path) {
  return host_name_ends_with(host_path, ".sam") ? FORMAT_MATCH_BY_EXTENSION : FORMAT_NO_MATCH;
}

uint8_t sam_import(int64_t file_length) { return headerless_import(file_length, SAM_TIME_CONSTANT, sam_copy); }

bool sam_export_work(DosFile* destination, uint8_t* buffer, void*) {
  return headerless_export_work(destination, buffer, sam_copy);
}

bool sam_copy(DosFile* source, DosFile* destination, uint32_t count, uint8_t* buffer) {
  uint32_t remaining = count;
  while (remaining > 0) {
    // The last piece may be shorter; a count of 0 skips the loop and succeeds.
    const uint32_t piece = remaining > COPY_PIECE ? static_cast<uint32_t>(COPY_PIECE) : remaining;
    if (dos_read(source, buffer, piece) != piece) return false;
    // Flipping twice restores the byte: signed -128 (0x80) becomes 0, and silence, 0, becomes 128.
    for (uint32_t index = 0; index < piece; ++index) buffer[index] ^= 0x80;
    if (dos_write(destination, buffer, piece) != piece) return false;
    remaining -= piece;
  }
  return true;
}
