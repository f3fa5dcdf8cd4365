// The voice file as the editor reads it: the check of a file to load and
// its split into the work files.
#pragma once
#include <cstdint>

// VOC_NEWER_BLOCKS: the file has a block of type 8 or 9, whose samples
// the split cannot take as they are (voc_stream.h reads them).
enum VocCheckResult : int { VOC_OK = 0, VOC_NOT_VOICE = 1, VOC_PACKED = 2, VOC_NEWER_BLOCKS = 3 };
// Examines the file of host_path.
int voc_check();
// The same, also telling how many samples the split would give (VOC_OK
// only).
int voc_check_counting(uint64_t* sample_count);

// Turns the accepted file of host_path into the work files; sets sample_rate,
// time_constant and data_length. False when a file operation failed: then the previous work
// files and fields are as they were.
bool work_split();
