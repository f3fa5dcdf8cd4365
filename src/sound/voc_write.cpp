/*
 * Writes the pieces of a voice file in file order: the 26-byte header, then sample blocks with
 * their heads, then a zero terminator. Samples come from the source's current position, and a
 * short write or copy turns the result false.
 */
#include "sound/voc_write.h"

#include <cstring>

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
  // The length field also counts the time constant and pack bytes, hence the 2. Only 24 bits are
  // stored, so samples may be at most 16777213.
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
    // With block_samples 100, a count of 250 becomes blocks of 100, 100 and 50; block_samples must
    // be above 0 for remaining to shrink.
    const uint32_t samples = remaining > block_samples ? block_samples : remaining;
    ok = voc_write_block_head(destination, samples, time_constant) &&
         chunk_copy(source, destination, samples, buffer) == samples;
    remaining -= samples;
  }
  const uint8_t terminator = 0;
  return ok && dos_write(destination, &terminator, 1) == 1;
}
