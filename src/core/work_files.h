// The work files: the sound being edited lives in files, never in memory.
// "kopf.tmp" holds the loaded file's 26-byte header, "daten.tmp" a complete
// voice file with one voice data block (sample i at offset 32 + i, data_length
// + 33 bytes), the clip buffers "001.tmp" ... "999.tmp" raw samples. Every work
// file is named here and reached through work_path, so where they live is
// decided in one place: a private folder of this run (platform/os.h), never
// the folder the user works in, whose files of the same names are the
// user's own.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

struct DosFile;

constexpr int VOC_HEADER_SIZE = 26;
constexpr int VOC_LENGTH_OFFSET = 27;  // the 24-bit block length of "daten.tmp"
constexpr int VOC_TC_OFFSET = 30;      // its time constant
constexpr int VOC_DATA_OFFSET = 32;    // sample index i lies at 32 + i
// "daten.tmp" beside its samples: file header, block head and terminator.
constexpr uint32_t WORK_FILE_OVERHEAD = 33;
// The largest sample count the 24-bit block length field can describe.
constexpr uint32_t MAX_DATA_LENGTH = 16777213;

// Blocks go through buffers of 40000 bytes and ten spare ones.
constexpr size_t COPY_BUFFER_SIZE = 40010;
constexpr size_t COPY_PIECE = 40000;

constexpr const char* WORK_HEADER_FILE = "kopf.tmp";
constexpr const char* WORK_DATA_FILE = "daten.tmp";
constexpr const char* PLAY_FILE = "14041212.tmp";
constexpr const char* BUFFER_SCRATCH_FILE = "2616.tmp";
constexpr const char* CUT_SCRATCH_FILE = "netad.tmp";
constexpr const char* SPEED_SCRATCH_FILE = "quarx.tmp";

// The work folder is "tonquirl-" and six letters under $TMPDIR or /tmp; the
// lock file inside tells other copies that its program still runs.
constexpr const char* WORK_FOLDER_PREFIX = "tonquirl-";
constexpr const char* WORK_FOLDER_LOCK = "tonquirl.lck";

// "%03d.tmp" of the buffer number: buffer 7 is "007.tmp".
std::string buffer_file_name(int number);
// The history's files (core/history.h) are "history-" and a number of
// six digits or more: no buffer or named work file looks like that.
std::string history_file_name(uint32_t number);

// The host path a work file of this name is used by, inside the work
// folder; "" while there is none, so no work file can land anywhere else.
std::string work_path(const char* name);
// The DOS file services for work files, by name.
DosFile* work_open(const char* name, const char* mode);
bool work_delete(const char* name);
bool work_rename(const char* from, const char* to);
int64_t work_file_length(const char* name);  // -1 when it cannot be opened
bool work_set_length(const char* name, int64_t length);
// Bytes of one work file copied into another, as dos_copy_part does it.
bool work_copy_part(const char* from, int64_t from_offset, const char* to, int64_t to_offset, int64_t count);
bool work_copy_file(const char* from, const char* to);

// The sample count of a clip buffer, -1 when its file cannot be opened for reading.
int64_t buffer_length(int number);
// Repairs the block length of the named work file from its size and answers
// the data length it now describes; nothing when the file is too short or
// could not be rewritten.
std::optional<uint32_t> refresh_length_field(const char* name);

// Where sample `index` of "daten.tmp" lies: behind the header and the
// block head. The one rule of the layout's offset; outside core/ and
// formats/ nobody counts bytes of the head.
int64_t work_data_offset(uint32_t index);
// Moves an open "daten.tmp" to sample `index`.
bool work_data_seek(DosFile* file, uint32_t index);
// `count` bytes of "daten.tmp" from sample `first` on, taking every
// `step`-th (1: each): what the waveform draws. The terminator behind the
// last sample is a byte like the others; fewer come where the file ends.
// Answers how many came.
uint32_t work_data_points(uint32_t first, uint32_t step, uint32_t count, uint8_t* out);

// The time constant byte of "daten.tmp": the rate its samples play at.
bool read_work_time_constant(uint8_t* time_constant);
bool write_work_time_constant(uint8_t time_constant);

// The zero byte that ends a voice file, written at the current position.
bool write_terminator(DosFile* file);
// The 32 bytes in front of the samples (file header and block head), read
// from the start of `source` and written to `destination`.
bool copy_work_head(DosFile* source, DosFile* destination);

// Copies `count` bytes from the current position of `source` to that of
// `destination`, in the kernel where it can, else in pieces of at most
// 40000 bytes through `buffer` (at least 40000 bytes). Answers the bytes copied; fewer when the source ends first
// or a write fails.
uint32_t chunk_copy(DosFile* source, DosFile* destination, uint32_t count, uint8_t* buffer);
