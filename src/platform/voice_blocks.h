// The block types of a Creative Voice File, as both the card's driver and
// the editor's file code walk them: after the 26-byte header, blocks of a
// type byte, a 24-bit length and what that length counts.
#pragma once
#include <cstdint>

enum VocBlockType : uint8_t {
  VOC_BLOCK_TERMINATOR = 0,
  VOC_BLOCK_VOICE_DATA = 1,    // time constant, pack byte, samples
  VOC_BLOCK_CONTINUATION = 2,  // more samples of the voice data before
  VOC_BLOCK_SILENCE = 3,       // a count of samples - 1 and a time constant
  VOC_BLOCK_MARKER = 4,
  VOC_BLOCK_TEXT = 5,
  VOC_BLOCK_REPEAT = 6,  // a count of repetitions - 1 (0xFFFF: for ever)
  VOC_BLOCK_REPEAT_END = 7,
  VOC_BLOCK_EXTENDED = 8,        // rate and channels for the voice data after it
  VOC_BLOCK_VOICE_DATA_NEW = 9,  // rate, bits, channels, codec, samples
};
// The types the original walk knows; anything above ends it.
constexpr uint8_t VOC_BLOCK_LAST_CLASSIC = VOC_BLOCK_REPEAT_END;

// The rate a time constant stands for: the card divides this clock by
// 256 - time constant. Everything that turns one into the other builds on
// this (core/time_constants.h has the forms the editor shows and writes).
constexpr uint32_t TIME_CONSTANT_CLOCK = 1000000;
constexpr uint32_t time_constant_whole_rate(uint8_t time_constant) {
  return TIME_CONSTANT_CLOCK / (256u - time_constant);
}
