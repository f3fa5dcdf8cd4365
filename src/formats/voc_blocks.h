// Walking the blocks of a voice file: shared by the check and the split.
#pragma once
#include <cstdint>

#include "platform/voice_blocks.h"

struct DosFile;

struct VocBlockHead {
  uint8_t type;
  uint32_t length;  // L: the bytes after the type byte and the three length bytes
  uint8_t head[6];  // the bytes read after the type byte, length bytes included
  int head_size;    // how many of them
  int counted;      // k: how many of them L counts
  bool end;         // terminator, unknown type or end of file
  bool truncated;   // the file ended inside the head
};

// Reads the next block head. Types 0 and 8 and above, and the end of the
// file, come back with end set.
VocBlockHead voc_read_block_head(DosFile* file);
// The payload behind the head (L - k); 0 for a malformed L < k.
uint32_t voc_payload_size(const VocBlockHead& block);
bool voc_header_matches(const uint8_t* header, int size);
