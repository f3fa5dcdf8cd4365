// Ways of rewriting "daten.tmp" in place: block by block, or longer by
// samples of the zero line.
#pragma once
#include <cstdint>

#include "core/ranges.h"

// Rewrites the range of "daten.tmp" block by block (core/data_rewrite.h: in
// place, or streamed where the history keeps the whole old file); the
// transform gets each block in file order. `buffer` holds at least
// block_size bytes. False when a file operation failed (in place, the bytes
// up to there are rewritten; a stream leaves the old file).
using BlockTransform = void (*)(uint8_t* bytes, uint32_t count, void* context);
bool in_place_pass(EffectRange range, uint32_t block_size, BlockTransform transform, void* context,
                   uint8_t* buffer);

// Back to the work file of `old_length` bytes after writes from its old
// terminator on: cutting the file before that terminator and growing it by
// one zero byte puts the terminator back without writing; the length field
// and data_length follow.
void work_data_cut_back(int64_t old_length);

// Appends `count` bytes of 127 to the samples (the terminator moves to the
// new end), refreshes the length field and data_length with it. On failure
// the file is cut back to what it was.
bool lengthen_with_zero_line(uint32_t count);
