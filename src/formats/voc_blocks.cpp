#include "formats/voc_blocks.h"

#include <cstring>

#include "platform/dos.h"

namespace {
// Head bytes after the type byte, and how many of them the block length counts.
struct BlockShape {
  int head_size;
  int counted;
};
// Type 8: length, 16-bit time constant, pack byte, mode; type 9: length,
// 32-bit rate, bits, channels, 16-bit codec, four reserved bytes.
constexpr BlockShape SHAPES[VOC_BLOCK_VOICE_DATA_NEW + 1] = {{0, 0}, {5, 2}, {3, 0}, {6, 3}, {5, 2},
                                                             {3, 0}, {5, 2}, {3, 0}, {7, 4}, {15, 12}};
}  // namespace

bool voc_header_matches(const uint8_t* header, int size) {
  return size >= 19 && std::memcmp(header, "Creative Voice File", 19) == 0;
}

VocBlockHead voc_read_block_head(DosFile* file) {
  VocBlockHead block{};
  uint8_t type = 0;
  if (dos_read(file, &type, 1) != 1) {
    block.end = true;
    return block;
  }
  block.type = type;
  if (type == VOC_BLOCK_TERMINATOR || type > VOC_BLOCK_VOICE_DATA_NEW) {
    block.end = true;
    return block;
  }
  block.head_size = SHAPES[type].head_size;
  block.counted = SHAPES[type].counted;
  if (dos_read(file, block.head, block.head_size) != static_cast<size_t>(block.head_size)) {
    block.end = true;
    block.truncated = true;
    return block;
  }
  block.length = block.head[0] | (block.head[1] << 8) | (static_cast<uint32_t>(block.head[2]) << 16);
  return block;
}

uint32_t voc_payload_size(const VocBlockHead& block) {
  const uint32_t counted = static_cast<uint32_t>(block.counted);
  return block.length >= counted ? block.length - counted : 0;
}
