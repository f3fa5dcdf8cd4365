/*
 * Builds voice files front to back through sequential writes: a fixed header, then sound blocks,
 * then a zero byte as terminator. Samples stream from the source's current position through the
 * caller's buffer, so both files must already stand at the right place. Each step's success is
 * chained with the next, and a failure stops the writing but leaves what was already written in
 * the destination. The last function runs a caller's data writer and the standard header through
 * scratch files before they replace the work files.
 */
#include "formats/voc_write.h"

#include <cstring>

#include "core/rebuild.h"
#include "core/work_files.h"
#include "platform/dos.h"

void voc_standard_header(uint8_t header[VOC_HEADER_SIZE]) {
  static const char SIGNATURE[] = "Creative Voice File\x1A";
  // Twenty bytes are the 19 letters and 0x1A; the literal's closing zero stays out.
  std::memcpy(header, SIGNATURE, 20);
  // Three words, low byte first. The checksum follows from the version: ~0x010A + 0x1234 = 0x1129
  // in 16 bits, so the two change together.
  const uint8_t tail[6] = {26, 0, 0x0A, 0x01, 0x29, 0x11};
  std::memcpy(header + 20, tail, sizeof tail);
}

bool voc_write_standard_header(DosFile* destination) {
  uint8_t header[VOC_HEADER_SIZE];
  voc_standard_header(header);
  return dos_write(destination, header, VOC_HEADER_SIZE) == VOC_HEADER_SIZE;
}

bool voc_write_block_head(DosFile* destination, uint32_t samples, uint8_t time_constant) {
  // The length also counts the time constant and pack byte: 16378 samples give 16380, stored as FC
  // 3F 00. Three bytes hold at most 16777213 samples.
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
    // block_samples must be above 0, or remaining never shrinks. 40000 samples in blocks of 16378
    // make 16378, 16378 and 7244.
    const uint32_t samples = remaining > block_samples ? block_samples : remaining;
    ok = voc_write_block_head(destination, samples, time_constant) &&
         chunk_copy(source, destination, samples, buffer) == samples;
    remaining -= samples;
  }
  const uint8_t terminator = 0;
  return ok && dos_write(destination, &terminator, 1) == 1;
}

namespace {

// A block head of `type` whose length field counts `length` bytes.
bool write_head(DosFile* destination, uint8_t type, uint32_t length) {
  const uint8_t head[4] = {type, static_cast<uint8_t>(length), static_cast<uint8_t>(length >> 8),
                           static_cast<uint8_t>(length >> 16)};
  return dos_write(destination, head, sizeof head) == sizeof head;
}

// `count` samples in blocks of `block_samples`: a voice data block while
// none has been written (`started`), continuation blocks after it.
bool write_part(DosFile* source, DosFile* destination, uint32_t count, uint32_t block_samples, uint8_t time_constant,
                uint8_t* buffer, bool* started) {
  for (uint32_t remaining = count; remaining > 0;) {
    const uint32_t samples = remaining > block_samples ? block_samples : remaining;
    // A continuation head has no time constant or pack byte, so its length is the bare sample
    // count.
    const bool head =
        *started ? write_head(destination, 2, samples) : voc_write_block_head(destination, samples, time_constant);
    if (!head || chunk_copy(source, destination, samples, buffer) != samples) return false;
    *started = true;
    remaining -= samples;
  }
  return true;
}

}  // namespace

bool voc_write_looped_blocks(DosFile* source, DosFile* destination, uint32_t count, const SoundLoop& loop,
                             uint32_t block_samples, uint8_t time_constant, uint8_t* buffer) {
  const uint8_t for_ever[2] = {0xFF, 0xFF};
  const uint8_t terminator = 0;
  bool started = false;
  // The parts share started and the source position. With a loop from sample 0 the first part
  // writes nothing, and the voice data block comes inside the repeat. loop.last is inclusive and
  // must lie below count, or the subtraction wraps.
  return write_part(source, destination, loop.first, block_samples, time_constant, buffer, &started) &&
         write_head(destination, 6, sizeof for_ever) && dos_write(destination, for_ever, 2) == 2 &&
         write_part(source, destination, loop_length(loop), block_samples, time_constant, buffer, &started) &&
         write_head(destination, 7, 0) &&
         write_part(source, destination, count - loop.last - 1, block_samples, time_constant, buffer, &started) &&
         dos_write(destination, &terminator, 1) == 1;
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
