// Schneller and Langsamer: the marked section loses or repeats samples at a
// fixed spacing while the rate stays, so it plays faster and higher or slower
// and lower. The packing uses the same dropping on the whole data.
#pragma once
#include <cstdint>

// Input block sizes. The spacing restarts at every block, so they are part
// of the result, not only a memory bound.
constexpr uint32_t DROP_BLOCK = 20000;
constexpr uint32_t STRETCH_BLOCK = 10000;

// One block of `count` bytes: the bytes at positions a-1, 2a-1, ... are left
// out. Answers the bytes written to `out`, count - count / a.
uint32_t speed_drop_block(const uint8_t* in, uint32_t count, uint16_t a, uint8_t* out);
// One block of `count` bytes: the bytes at positions a, 2a, ... stand twice,
// count + (count - 1) / a bytes. A block followed by more of the section
// (a full one) yields only STRETCH_BLOCK + STRETCH_BLOCK / a - 1 of them,
// which cuts its sequence short by one where a does not divide the block.
// `out` holds at least 2 * count bytes.
uint32_t speed_stretch_block(const uint8_t* in, uint32_t count, uint16_t a, bool last_block, uint8_t* out);

// What a section of n samples becomes, block by block.
uint32_t speed_drop_length(uint32_t n, uint16_t a);
uint32_t speed_stretch_length(uint32_t n, uint16_t a);

// The packing's dropping: rewrites the marked section through "quarx.tmp",
// which then replaces "daten.tmp"; data_length follows the new file. Ends
// with view_reset. False when a file operation failed: the work data is then
// the old sound. With a = 0 nothing changes but the view.
bool speed_drop(uint16_t a);
