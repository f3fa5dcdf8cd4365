// Ways of rewriting "daten.tmp": block by block in place, longer by samples
// of the zero line, or replaced whole by a complete scratch file.
#pragma once
#include <cstdint>

#include "core/ranges.h"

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
// new end), refreshes the length field and data_length with it. On failure
// the file is cut back to what it was.
bool lengthen_with_zero_line(uint32_t count);
