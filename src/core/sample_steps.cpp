#include "core/sample_steps.h"

#include "core/vector_clones.h"

uint8_t half_step(uint8_t byte) {
  if (byte > ZERO_LINE) return static_cast<uint8_t>(byte - (byte - ZERO_LINE) / 2);
  if (byte < ZERO_LINE) return static_cast<uint8_t>(byte + (ZERO_LINE - byte) / 2);
  return byte;
}

uint8_t quarter_step(uint8_t byte) {
  if (byte > ZERO_LINE) return static_cast<uint8_t>(byte - (byte - ZERO_LINE) / 4);
  if (byte < ZERO_LINE) return static_cast<uint8_t>(byte + (ZERO_LINE - byte) / 4);
  return byte;
}

// Both rules are b - (b - 127) / n with a division that truncates toward
// zero, which is what the per-byte forms above spell out case by case.
VECTOR_CLONES void half_step_bytes(uint8_t* bytes, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) {
    const int value = bytes[i];
    bytes[i] = static_cast<uint8_t>(value - (value - ZERO_LINE) / 2);
  }
}

VECTOR_CLONES void quarter_step_bytes(uint8_t* bytes, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) {
    const int value = bytes[i];
    bytes[i] = static_cast<uint8_t>(value - (value - ZERO_LINE) / 4);
  }
}
