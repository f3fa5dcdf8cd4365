// Any bytes as a chosen voice file. The check has to answer without walking
// past the end; whatever it accepts, the split has to turn into work files
// that keep the invariant and hold exactly the samples of the file's blocks,
// as many as the check counted (the "too long" refusal rests on that count).
// A file of the newer blocks (types 8 and 9) goes through their stream: it
// gives as many bytes as it promised, the same again after a seek back, and
// the import either refuses it with a code of its own or leaves work files
// that keep the invariant.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/editor_state.h"
#include "core/messages.h"
#include "core/work_files.h"
#include "formats/sndfile/sound_import.h"
#include "formats/voc_file.h"
#include "formats/voc_format.h"
#include "formats/voc_stream.h"
#include "formats/voc_write.h"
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
    // A silence block is its length (the field counts it less one) in samples of 128.
    if (type == 3) samples.bytes.insert(samples.bytes.end(), (data[at + 3] | (data[at + 4] << 8)) + 1u, 128);
    at += HEAD_SIZE[type];
    const uint32_t payload = length >= COUNTED[type] ? length - COUNTED[type] : 0;
    const size_t present = std::min<size_t>(payload, size - at);
    if (type != 5 && type != 3) samples.bytes.insert(samples.bytes.end(), data + at, data + at + present);
    at += present;
  }
  return samples;
}

// A header may claim a rate of 1 Hz, which plays 4000 samples for each of
// its own: a lower limit keeps every run short and still reaches the refusal.
constexpr uint32_t FUZZ_SAMPLE_LIMIT = 1000000;

// Streams read whole in memory: longer ones (silence blocks) are left to the import.
constexpr uint64_t FUZZ_STREAM_LIMIT = 1u << 20;

std::vector<uint8_t> stream_bytes(VocStream* stream) {
  std::vector<uint8_t> bytes(static_cast<size_t>(stream->length) + 1);
  bytes.resize(voc_stream_read(stream, bytes.data(), bytes.size()));
  return bytes;
}

void require_newer_blocks(size_t size) {
  VocStream stream;
  if (voc_stream_open("FUZZ.VOC", &stream) == VOC_STREAM_OK && stream.length <= FUZZ_STREAM_LIMIT) {
    const std::vector<uint8_t> bytes = stream_bytes(&stream);
    fuzz_require(bytes.size() == stream.length, "the stream gives the bytes it promised");
    fuzz_require(
        voc_stream_seek(&stream, bytes.size() / 2) && voc_stream_seek(&stream, 0) && stream_bytes(&stream) == bytes,
        "the same bytes after a seek back");
  }
  voc_stream_close(&stream);
  sound_import_set_sample_limit(FUZZ_SAMPLE_LIMIT);
  const uint8_t code = voc_import(static_cast<int64_t>(size));
  fuzz_require(code == MSG_NONE || code == MSG_NOT_VOC || code == MSG_PACKED || code == MSG_UNKNOWN_FORMAT ||
                   code == MSG_TOO_LONG,
               "a refusal of its own");
  if (code != MSG_NONE) return;
  uint8_t header[VOC_HEADER_SIZE];
  voc_standard_header(header);
  fuzz_require_work_files(header);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_choose_input("FUZZ.VOC", data, size);
  uint64_t counted = 0;
  const int verdict = voc_check_counting(&counted);
  fuzz_require(verdict == VOC_OK || verdict == VOC_NOT_VOICE || verdict == VOC_PACKED || verdict == VOC_NEWER_BLOCKS,
               "a known verdict");
  if (verdict == VOC_NEWER_BLOCKS) require_newer_blocks(size);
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
