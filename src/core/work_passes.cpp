/*
 * Both passes walk a range upwards in blocks through one caller-supplied buffer, inside a rewrite
 * opened with no growth. The first failed block ends the loop, and the rewrite is still closed
 * with that outcome.
 */
#include "core/work_passes.h"

#include <cstring>
#include <optional>

#include "core/data_rewrite.h"
#include "core/editor_state.h"
#include "core/sample_steps.h"
#include "core/work_files.h"
#include "platform/dos.h"
#include "platform/open_file.h"

bool in_place_pass(EffectRange range, uint32_t block_size, BlockTransform transform, void* context, uint8_t* buffer) {
  DataRewrite rewrite;
  if (!rewrite_open(&rewrite, 0)) return false;
  uint32_t first = range.start;
  uint32_t remaining = range_length(range);
  bool ok = true;
  while (ok && remaining > 0) {
    // The last block takes what is left: 90000 samples with a block_size of 40000 go as 40000,
    // 40000 and 10000.
    const uint32_t count = remaining > block_size ? block_size : remaining;
    ok = rewrite_read(&rewrite, first, buffer, count);
    if (!ok) break;
    transform(buffer, count, context);
    ok = rewrite_write(&rewrite, first, buffer, count);
    first += count;
    remaining -= count;
  }
  return rewrite_close(&rewrite, ok);
}

bool fill_pass(EffectRange range, uint32_t block_size, uint8_t value, uint8_t* buffer) {
  DataRewrite rewrite;
  if (!rewrite_open(&rewrite, 0)) return false;
  uint32_t first = range.start;
  uint32_t remaining = range_length(range);
  // Set once before the loop, for the largest block to come: a range of 500 sets only 500 bytes.
  std::memset(buffer, value, remaining < block_size ? remaining : block_size);
  bool ok = true;
  while (ok && remaining > 0) {
    const uint32_t count = remaining > block_size ? block_size : remaining;
    ok = rewrite_write(&rewrite, first, buffer, count);
    first += count;
    remaining -= count;
  }
  return rewrite_close(&rewrite, ok);
}
