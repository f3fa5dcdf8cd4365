// Any bytes as a sound file of another program. libsndfile decides what it
// can read; whatever it opens has to come out as work data that keeps the
// invariant at a time constant the card plays, and whatever it cannot is
// refused with a code of its own, never a crash or a hang.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/editor_state.h"
#include "core/messages.h"
#include "core/time_constants.h"
#include "core/work_files.h"
#include "formats/sndfile/import_voice_data.h"
#include "formats/sndfile/sound_import.h"
#include "formats/voc_write.h"
#include "fuzz_support.h"
#include "platform/dos.h"

namespace {

// A header may claim a rate of 1 Hz, which plays 4000 samples for each of
// its own: a lower limit keeps every run short and still reaches the refusal.
constexpr uint32_t FUZZ_SAMPLE_LIMIT = 1000000;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_choose_input("FUZZ.BIN", data, size);
  sound_import_set_sample_limit(FUZZ_SAMPLE_LIMIT);
  uint8_t code = 0xFF;
  SoundImport* import = sound_import_open("FUZZ.BIN", &code);
  if (import == nullptr) {
    fuzz_require(code == MSG_UNKNOWN_FORMAT || code == MSG_TOO_LONG, "a refusal of its own");
    return 0;
  }
  fuzz_require(code == MSG_NONE, "an opened file is no refusal");
  const SoundImportPlan plan = sound_import_plan(import);
  fuzz_require(plan.time_constant >= IMPORT_LOWEST_TIME_CONSTANT && plan.time_constant <= IMPORT_HIGHEST_TIME_CONSTANT,
               "a time constant the card plays");
  fuzz_require(plan.expected_samples <= FUZZ_SAMPLE_LIMIT, "a promise within the limit");

  DosFile* work = dos_open(WORK_DATA_FILE, "wb");
  fuzz_require(work != nullptr, "the work data file opens");
  uint32_t count = 0;
  code = sound_import_voice_data(import, work, &count);
  sound_import_close(import);
  fuzz_require(dos_close(work), "the work data file is stored");
  fuzz_require(code == MSG_NONE || code == MSG_TOO_LONG || code == MSG_UNKNOWN_FORMAT, "a run's own code");
  if (code != MSG_NONE) return 0;

  fuzz_require(count <= FUZZ_SAMPLE_LIMIT, "no more samples than the limit");
  if (plan.byte_for_byte) fuzz_require(count <= size, "bytes taken as they are come from the file");
  editor.sound.data_length = count;
  uint8_t header[VOC_HEADER_SIZE];
  voc_standard_header(header);
  const std::vector<uint8_t> file = fuzz_read_file(WORK_DATA_FILE);
  fuzz_require(file.size() == uint64_t{count} + 33, "work file length = samples + 33");
  const uint32_t field = file[VOC_LENGTH_OFFSET] | (file[VOC_LENGTH_OFFSET + 1] << 8) |
                         (static_cast<uint32_t>(file[VOC_LENGTH_OFFSET + 2]) << 16);
  fuzz_require(field == count + 2, "length field = samples + 2");
  fuzz_require(std::equal(header, header + VOC_HEADER_SIZE, file.begin()), "daten.tmp starts with the header");
  fuzz_require(file[26] == 1 && file[VOC_TC_OFFSET] == plan.time_constant && file[VOC_TC_OFFSET + 1] == 0,
               "one plain voice data block head at the planned time constant");
  fuzz_require(file.back() == 0, "terminator at the end");
  return 0;
}
