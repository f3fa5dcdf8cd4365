// Sound in: the default capture device (a microphone), one channel of
// floats from -1 to 1 at the rate asked for, converted there from whatever
// the device takes in. The device is open only while a recording runs; the
// samples wait in the backend until taken.
#pragma once
#include <cstddef>
#include <cstdint>

// Opens the device at `rate` samples a second and starts it; false when
// there is none, or it refuses to open.
bool capture_start(uint32_t rate);
// Moves up to `capacity` of the samples that have arrived into `out` and
// answers how many; 0 while none is waiting.
size_t capture_take(float* out, size_t capacity);
// Closes the device; what it had not handed over is gone.
void capture_stop();
