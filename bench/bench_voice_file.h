// The voice file the bench loads: a 440 Hz sine written by SoX where it is
// installed, else an unsigned 8-bit ramp written here.
#pragma once
#include <cstdint>

enum class VoiceFileMaker : uint8_t { SOX, OWN };

// At least `sample_count` samples; exits when neither can write it.
VoiceFileMaker voice_file_make(const char* file_name, uint32_t sample_count);
