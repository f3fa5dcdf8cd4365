// The voice file as the editor reads and writes it, the time constant <->
// rate conversions, and the work files "kopf.tmp" and "daten.tmp".
#pragma once
#include <cstddef>
#include <cstdint>

struct DosFile;

constexpr int VOC_HEADER_SIZE = 26;
constexpr int VOC_DATA_OFFSET = 32;     // sample index i lies at 32 + i of "daten.tmp"
constexpr int VOC_LENGTH_OFFSET = 27;   // the 24-bit block length of "daten.tmp"
constexpr int VOC_TC_OFFSET = 30;
constexpr size_t COPY_BUFFER_SIZE = 40010;
constexpr size_t COPY_PIECE = 40000;

constexpr const char* WORK_HEADER_FILE = "kopf.tmp";
constexpr const char* WORK_DATA_FILE = "daten.tmp";
constexpr const char* PLAY_FILE = "14041212.tmp";
constexpr const char* BUFFER_SCRATCH_FILE = "2616.tmp";
constexpr const char* CUT_SCRATCH_FILE = "netad.tmp";
constexpr const char* SPEED_SCRATCH_FILE = "quarx.tmp";

int32_t rate_from_tc(uint8_t time_constant);
uint8_t tc_from_rate(int32_t rate);

enum VocCheckResult : int { VOC_OK = 0, VOC_NOT_VOICE = 1, VOC_PACKED = 2 };
// Examines the file of file_path.
int voc_check();
// The same, also telling how many samples the file would give.
int voc_check_counting(uint64_t* sample_count);

// Turns the accepted file of file_path into the work files; sets sample_rate
// and data_length. False when a file operation failed: then the previous work
// files and fields are as they were.
bool work_split();

// Repairs the block length of the named file from its length and sets
// data_length. False when the file could not be rewritten.
bool refresh_length_field(const char* file_name);

// Copies `count` bytes from the current position of `source` to that of
// `destination` in pieces of at most 40000 bytes through `buffer` (at least
// 40000 bytes). Answers the bytes copied; fewer when the source ends first
// or a write fails.
uint32_t chunk_copy(DosFile* source, DosFile* destination, uint32_t count, uint8_t* buffer);

// Zero-filled working buffer; ends the program through out_of_memory_exit
// when the heap cannot supply it.
uint8_t* work_buffer_alloc(size_t size);
void work_buffer_free(uint8_t* buffer);
