// Audio out: a sink that pulls unsigned 8-bit mono samples from the voice
// driver. The pull runs in the audio context (another thread in the sdl2
// backend, inside mouse polls in the headless one).
#pragma once
#include <cstddef>
#include <cstdint>

// Fills up to `capacity` samples and sets the rate they play at; returns the
// number written, 0 once there is nothing more to play.
using AudioPull = size_t (*)(uint8_t* out, size_t capacity, uint32_t* rate);

// Whether the machine has audio out at all, decided once at start; without
// it audio_start always fails.
bool audio_available();
bool audio_start(AudioPull pull);  // false when there is no audio device
void audio_stop();                 // returns when the pull is no longer called
