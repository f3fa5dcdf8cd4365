// What every effect shares: the range from the markers or the scope flag,
// the free-space refusal, the progress line, the in-place block pass, the
// scratch-file replacement, the steps toward the zero line 127, and the
// closing redraw.
#pragma once
#include <cstdint>

struct EffectRange {
  uint32_t start;  // first sample index
  uint32_t end;    // one past the last
};

constexpr uint8_t ZERO_LINE = 127;
constexpr uint32_t EFFECT_BLOCK = 40000;
constexpr uint32_t EFFECT_BUFFER = 40010;

// idx(m): the sample a marker column stands for, truncated toward zero.
uint32_t marker_index(uint16_t column);
// The marked section, clamped to the data: end at most data_length, and a
// range whose start is not below its end is empty (start == end).
EffectRange section_range();
// flag 1: the whole data; flag 0: section_range().
EffectRange scope_range(uint8_t flag);
inline uint32_t range_length(EffectRange range) { return range.end - range.start; }

uint8_t half_step(uint8_t byte);
uint8_t quarter_step(uint8_t byte);

// The step rules over a whole block, written so that the compiler can work
// many bytes per instruction: the effects must stay close to a plain copy.
void half_step_bytes(uint8_t* bytes, uint32_t count);
void quarter_step_bytes(uint8_t* bytes, uint32_t count);

// disk_free() > figure; otherwise message_code 2 and false.
bool effect_has_room(uint64_t figure);
// Refuses with MessageCode 5 when the data would grow past what the block
// length field can describe.
bool effect_may_grow_by(uint64_t added_samples);
// message_code = code, then the progress line.
void effect_progress(uint8_t code);
// The whole new data with the markers at both ends, then the progress line goes.
void effect_done();
// A file operation failed: the box " Fehler beim Dateizugriff! " follows at
// the end of the pass.
void effect_file_error();

// Rewrites the range of "daten.tmp" in place, block by block; the transform
// gets each block in file order. `buffer` holds at least block_size bytes.
// False when a file operation failed (the bytes up to there are rewritten).
using BlockTransform = void (*)(uint8_t* bytes, uint32_t count, void* context);
bool in_place_pass(EffectRange range, uint32_t block_size, BlockTransform transform, void* context,
                   uint8_t* buffer);

// A complete new work file stands in `scratch_file`: it replaces "daten.tmp"
// in one rename. On failure the scratch file is deleted and "daten.tmp"
// stays as it was.
bool scratch_replace(const char* scratch_file);

// Appends `count` bytes of 127 to the samples (the terminator moves to the
// new end) and refreshes the length field. On failure the file is cut back
// to what it was.
bool lengthen_with_zero_line(uint32_t count);
