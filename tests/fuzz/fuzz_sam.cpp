// Any bytes as a chosen Atari ST sample file: every byte is a signed sample,
// so every file imports, each byte with its top bit flipped, into work files
// that keep the invariant.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/editor_state.h"
#include "core/messages.h"
#include "core/work_files.h"
#include "formats/sam_file.h"
#include "formats/voc_write.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_choose_input("FUZZ.SAM", data, size);
  fuzz_require(sam_import(dos_file_length(editor.sound.file_path)) == MSG_NONE, "the import succeeds");
  uint8_t header[VOC_HEADER_SIZE];
  voc_standard_header(header);
  fuzz_require_work_files(header);
  fuzz_require(editor.sound.data_length == size, "one sample per byte");
  fuzz_require(editor.sound.sample_rate == 12500, "the Atari ST rate");
  const std::vector<uint8_t> work = fuzz_read_file(WORK_DATA_FILE);
  for (size_t index = 0; index < size; ++index)
    fuzz_require(work[VOC_DATA_OFFSET + index] == (data[index] ^ 0x80), "each sample with its top bit flipped");
  return 0;
}
