#include "formats/voc_write.h"

#include <cstring>

#include "core/rebuild.h"
#include "core/work_files.h"
#include "platform/dos.h"

void voc_standard_header(uint8_t header[VOC_HEADER_SIZE]) {
  static const char SIGNATURE[] = "Creative Voice File\x1A";
  std::memcpy(header, SIGNATURE, 20);
  const uint8_t tail[6] = {26, 0, 0x0A, 0x01, 0x29, 0x11};
  std::memcpy(header + 20, tail, sizeof tail);
}

bool voc_write_standard_header(DosFile* destination) {
  uint8_t header[VOC_HEADER_SIZE];
  voc_standard_header(header);
  return dos_write(destination, header, VOC_HEADER_SIZE) == VOC_HEADER_SIZE;
}

bool voc_write_block_head(DosFile* destination, uint32_t samples, uint8_t time_constant) {
  const uint32_t length = samples + 2;
  const uint8_t head[6] = {1,
                           static_cast<uint8_t>(length),
                           static_cast<uint8_t>(length >> 8),
                           static_cast<uint8_t>(length >> 16),
                           time_constant,
                           0};
  return dos_write(destination, head, sizeof head) == sizeof head;
}

bool voc_write_blocks(DosFile* source, DosFile* destination, uint32_t count, uint32_t block_samples,
                      uint8_t time_constant, uint8_t* buffer) {
  uint32_t remaining = count;
  bool ok = true;
  while (ok && remaining > 0) {
    const uint32_t samples = remaining > block_samples ? block_samples : remaining;
    ok = voc_write_block_head(destination, samples, time_constant) &&
         chunk_copy(source, destination, samples, buffer) == samples;
    remaining -= samples;
  }
  const uint8_t terminator = 0;
  return ok && dos_write(destination, &terminator, 1) == 1;
}

namespace {

bool write_standard_header(DosFile* header, uint8_t*, void*) { return voc_write_standard_header(header); }

}  // namespace

// The header goes first: the standard header suits the old data as well.
bool work_files_with_standard_header(FileWriter data_writer, uint8_t* buffer, void* request) {
  const bool ok = work_file_write(BUFFER_SCRATCH_FILE, data_writer, buffer, request) &&
                  work_file_write(CUT_SCRATCH_FILE, write_standard_header, nullptr, nullptr) &&
                  work_file_replace(CUT_SCRATCH_FILE, WORK_HEADER_FILE) &&
                  work_file_replace(BUFFER_SCRATCH_FILE, WORK_DATA_FILE);
  if (!ok) {
    work_delete(BUFFER_SCRATCH_FILE);
    work_delete(CUT_SCRATCH_FILE);
  }
  return ok;
}
