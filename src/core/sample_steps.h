// The steps toward the zero line that the effects and the mix share.
#pragma once
#include <cstdint>

// 127: what effects pull toward and what lengthening writes.
constexpr uint8_t ZERO_LINE = 127;

// Half and a quarter of the distance to the zero line, truncated toward it.
uint8_t half_step(uint8_t byte);
uint8_t quarter_step(uint8_t byte);

// The step rules over a whole block, written so that the compiler can work
// many bytes per instruction: the effects must stay close to a plain copy.
void half_step_bytes(uint8_t* bytes, uint32_t count);
void quarter_step_bytes(uint8_t* bytes, uint32_t count);
