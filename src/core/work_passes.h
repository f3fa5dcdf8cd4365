// Rewriting a range of "daten.tmp" block by block.
#pragma once
#include <cstdint>

#include "core/view.h"

// Rewrites the range of "daten.tmp" block by block (core/data_rewrite.h: in
// place, or streamed where the history keeps the whole old file); the
// transform gets each block in file order. `buffer` holds at least
// block_size bytes. False when a file operation failed (in place, the bytes
// up to there are rewritten; a stream leaves the old file).
using BlockTransform = void (*)(uint8_t* bytes, uint32_t count, void* context);
bool in_place_pass(EffectRange range, uint32_t block_size, BlockTransform transform, void* context, uint8_t* buffer);
// The range set to one byte value, as in_place_pass would with a transform
// that ignores the bytes, but without reading them.
bool fill_pass(EffectRange range, uint32_t block_size, uint8_t value, uint8_t* buffer);
