// "daten.tmp" made longer by samples of the zero line, and cut back again
// when what followed failed.
#pragma once
#include <cstdint>

// Back to the work file of `old_length` bytes after writes from its old
// terminator on: cutting the file before that terminator and growing it by
// one zero byte puts the terminator back without writing; the length field
// and data_length follow.
void work_data_cut_back(int64_t old_length);

// Appends `count` bytes of 127 to the samples (the terminator moves to the
// new end), refreshes the length field and data_length with it. On failure
// the file is cut back to what it was.
bool lengthen_with_zero_line(uint32_t count);
