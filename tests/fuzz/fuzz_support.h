// Shared by the fuzz targets: the input as a file of the current folder
// (which holds the work files too), a finding that libFuzzer records, and
// the invariant of the work data file.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "core/editor_state.h"
#include "core/work_files.h"
#include "platform/dos.h"
#include "platform/os.h"

// The input becomes the file the dialog would have chosen.
inline void fuzz_choose_input(const char* name, const uint8_t* data, size_t size) {
  if (os_work_folder().empty()) os_work_folder_use(".");
  dos_delete(WORK_DATA_FILE);
  dos_delete(WORK_HEADER_FILE);
  FILE* file = std::fopen(name, "wb");
  if (file == nullptr || (size > 0 && std::fwrite(data, 1, size, file) != size) || std::fclose(file) != 0) {
    std::fprintf(stderr, "cannot write %s in the current folder\n", name);
    std::abort();
  }
  std::snprintf(editor.sound.file_path, sizeof editor.sound.file_path, "%s", name);
  std::snprintf(editor.sound.host_path, sizeof editor.sound.host_path, "%s", name);
}

// A broken promise is a crash to libFuzzer, which then keeps the input.
inline void fuzz_require(bool holds, const char* promise) {
  if (holds) return;
  std::fprintf(stderr, "broken: %s\n", promise);
  std::abort();
}

inline std::vector<uint8_t> fuzz_read_file(const char* name) {
  std::vector<uint8_t> bytes;
  FILE* file = std::fopen(name, "rb");
  if (file == nullptr) return bytes;
  uint8_t piece[4096];
  size_t got = 0;
  while ((got = std::fread(piece, 1, sizeof piece, file)) > 0) bytes.insert(bytes.end(), piece, piece + got);
  std::fclose(file);
  return bytes;
}

// What every command relies on: length data_length + 33, the block length
// field data_length + 2 (24 bits), a voice data block head with pack byte 0
// and the terminator at the end; "kopf.tmp" is the 26 header bytes.
inline void fuzz_require_work_files(const uint8_t* header) {
  const std::vector<uint8_t> data = fuzz_read_file(WORK_DATA_FILE);
  fuzz_require(data.size() == uint64_t{editor.sound.data_length} + 33, "work file length = data_length + 33");
  const uint32_t field = data[VOC_LENGTH_OFFSET] | (data[VOC_LENGTH_OFFSET + 1] << 8) |
                         (static_cast<uint32_t>(data[VOC_LENGTH_OFFSET + 2]) << 16);
  fuzz_require(field == ((editor.sound.data_length + 2) & 0xFFFFFF), "length field = data_length + 2");
  fuzz_require(data[26] == 1 && data[VOC_TC_OFFSET + 1] == 0, "one plain voice data block head");
  fuzz_require(data.back() == 0, "terminator at the end");
  const std::vector<uint8_t> kopf = fuzz_read_file(WORK_HEADER_FILE);
  fuzz_require(kopf.size() == VOC_HEADER_SIZE && std::equal(kopf.begin(), kopf.end(), header),
               "kopf.tmp holds the header");
  fuzz_require(std::equal(data.begin(), data.begin() + VOC_HEADER_SIZE, header), "daten.tmp starts with the header");
  fuzz_require(editor.sound.sample_rate > 0, "a sample rate");
  fuzz_require(!dos_exists(BUFFER_SCRATCH_FILE) && !dos_exists(CUT_SCRATCH_FILE), "no scratch file left");
}
