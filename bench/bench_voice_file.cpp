/*
 * Tries two makers in turn and answers which one wrote the file, so the caller knows what signal
 * it holds. If SoX is absent or its run fails, write_own opens the same name afresh and replaces
 * whatever is there. If that fails too the process ends with status 1, so voice_file_make returns
 * only after a maker reported success.
 */
#include "bench_voice_file.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench_sox.h"

namespace {

constexpr uint8_t TIME_CONSTANT_11000_HZ = 165;

// One voice data block (type 1) of unsigned 8-bit samples and the
// terminator, as the editor's own voice files are laid out.
bool write_own(const char* file_name, uint32_t sample_count) {
  FILE* file = std::fopen(file_name, "wb");
  if (file == nullptr) return false;
  uint8_t head[32] = {'C', 'r', 'e', 'a', 't', 'i', 'v', 'e', ' ', 'V', 'o', 'i', 'c', 'e', ' ', 'F',
                      'i', 'l', 'e', 0x1A, 26, 0, 0x0A, 0x01, 0x29, 0x11, 1, 0, 0, 0, TIME_CONSTANT_11000_HZ, 0};
  const uint32_t block_length = sample_count + 2;
  head[27] = static_cast<uint8_t>(block_length);
  head[28] = static_cast<uint8_t>(block_length >> 8);
  head[29] = static_cast<uint8_t>(block_length >> 16);
  std::fwrite(head, 1, sizeof head, file);
  std::vector<uint8_t> piece(1 << 16);
  for (uint32_t written = 0; written < sample_count;) {
    const uint32_t count = std::min<uint32_t>(static_cast<uint32_t>(piece.size()), sample_count - written);
    // Multiplying before the integer division keeps the slope: the ramp climbs from 78 to 78 +
    // 9600 / 97 = 176, then restarts every 97 samples.
    for (uint32_t i = 0; i < count; ++i) piece[i] = static_cast<uint8_t>(78 + 100 * ((written + i) % 97) / 97);
    std::fwrite(piece.data(), 1, count, file);
    written += count;
  }
  std::fputc(0, file);
  return std::fclose(file) == 0;
}

}  // namespace

VoiceFileMaker voice_file_make(const char* file_name, uint32_t sample_count) {
  if (sox_installed() && sox_make_voice_file(file_name, sample_count)) return VoiceFileMaker::SOX;
  if (write_own(file_name, sample_count)) return VoiceFileMaker::OWN;
  std::fprintf(stderr, "tonquirl_bench_effects: cannot write %s\n", file_name);
  std::exit(1);
}
