// The clip buffers: 999 numbered files of raw samples in the current folder
// ("%03d.tmp"), and what the buffer commands share with playback and saving.
#pragma once
#include <cstdint>
#include <string>

// "%03d.tmp" of the buffer number: buffer 7 is "007.tmp".
std::string buffer_file_name(int number);
// The sample count of the buffer, -1 when its file cannot be opened for reading.
int64_t buffer_length(int number);
// Marke 1 as a sample index, at most data_length: with a data shorter than
// the view's width Marke 1 can stand behind the last sample, and then the
// buffer goes right behind it.
uint32_t mark1_sample();
