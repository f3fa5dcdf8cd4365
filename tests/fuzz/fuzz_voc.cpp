// Any bytes as a chosen voice file. The check has to answer without walking
// past the end; whatever it accepts, the split has to turn into work files
// that keep the invariant and hold exactly the samples of the file's blocks,
// as many as the check counted (the "too long" refusal rests on that count).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/editor_state.h"
#include "core/work_files.h"
#include "formats/voc_format.h"
#include "fuzz_support.h"

namespace {

struct Samples {
  std::vector<uint8_t> bytes;
  int first_time_constant = -1;
};

// The blocks read straight from memory: the payload of every block but
// text, in file order, up to a terminator, an unknown type or the end.
Samples samples_of(const uint8_t* data, size_t size) {
  static const size_t HEAD_SIZE[8] = {0, 5, 3, 6, 5, 3, 5, 3};
  static const uint32_t COUNTED[8] = {0, 2, 0, 3, 2, 0, 2, 0};
  Samples samples;
  size_t at = VOC_HEADER_SIZE;
  while (at < size) {
    const uint8_t type = data[at++];
    if (type == 0 || type > 7 || size - at < HEAD_SIZE[type]) break;
    const uint32_t length = data[at] | (data[at + 1] << 8) | (static_cast<uint32_t>(data[at + 2]) << 16);
    if (type == 1 && samples.first_time_constant < 0) samples.first_time_constant = data[at + 3];
    at += HEAD_SIZE[type];
    const uint32_t payload = length >= COUNTED[type] ? length - COUNTED[type] : 0;
    const size_t present = std::min<size_t>(payload, size - at);
    if (type != 5) samples.bytes.insert(samples.bytes.end(), data + at, data + at + present);
    at += present;
  }
  return samples;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_choose_input("FUZZ.VOC", data, size);
  uint64_t counted = 0;
  const int verdict = voc_check_counting(&counted);
  fuzz_require(verdict == VOC_OK || verdict == VOC_NOT_VOICE || verdict == VOC_PACKED, "a known verdict");
  if (verdict != VOC_OK) return 0;
  fuzz_require(size >= VOC_HEADER_SIZE, "an accepted file holds a header");
  fuzz_require(work_split(), "the split of an accepted file succeeds");
  fuzz_require_work_files(data);
  fuzz_require(editor.sound.data_length == counted, "the split copies the samples the check counted");
  const Samples expected = samples_of(data, size);
  const std::vector<uint8_t> work = fuzz_read_file(WORK_DATA_FILE);
  fuzz_require(expected.bytes.size() == editor.sound.data_length &&
                   std::equal(expected.bytes.begin(), expected.bytes.end(), work.begin() + VOC_DATA_OFFSET),
               "the samples of every block but text, in file order");
  fuzz_require(work[VOC_TC_OFFSET] == expected.first_time_constant, "the first voice data block's time constant");
  return 0;
}
