// Walking the blocks of a voice file: shared by the check, the split and
// the stream of the newer blocks (voc_stream.h).
#pragma once
#include <cstdint>

#include "platform/voice_blocks.h"

struct DosFile;

// The most head bytes a block has after its type byte: those of type 9.
constexpr int VOC_LONGEST_HEAD = 15;

struct VocBlockHead {
  uint8_t type;
  uint32_t length;                 // L: the bytes after the type byte and the three length bytes
  uint8_t head[VOC_LONGEST_HEAD];  // the bytes read after the type byte, length bytes included
  int head_size;                   // how many of them
  int counted;                     // k: how many of them L counts
  bool end;                        // terminator, unknown type or end of file
  bool truncated;                  // the file ended inside the head
};

// Reads the next block head. Type 0 and types above 9, and the end of the
// file, come back with end set.
VocBlockHead voc_read_block_head(DosFile* file);
// The payload behind the head (L - k); 0 for a malformed L < k.
uint32_t voc_payload_size(const VocBlockHead& block);
// The 16-bit field at `offset` of the head bytes.
inline uint16_t voc_head_word(const VocBlockHead& block, int offset) {
  return static_cast<uint16_t>(block.head[offset] | (block.head[offset + 1] << 8));
}
// A silence block's length in samples: its field counts them less one.
inline uint32_t voc_silence_samples(const VocBlockHead& block) { return voc_head_word(block, 3) + 1u; }
// Types 8 and 9 describe their samples themselves: rate, channels, bits,
// codec. A file with either goes through the import's rules.
inline bool voc_block_is_newer(uint8_t type) { return type == VOC_BLOCK_EXTENDED || type == VOC_BLOCK_VOICE_DATA_NEW; }
bool voc_header_matches(const uint8_t* header, int size);
