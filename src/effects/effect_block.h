// The block the effects that stream the data work in, and its buffer with
// the usual ten spare bytes.
#pragma once
#include <cstdint>

constexpr uint32_t EFFECT_BLOCK = 40000;
constexpr uint32_t EFFECT_BUFFER = 40010;
