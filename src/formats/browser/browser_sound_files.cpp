#include "formats/browser/browser_sound_files.h"

#include <vector>

#include "core/editor_state.h"
#include "core/hooks.h"
#include "core/messages.h"
#include "core/room.h"
#include "core/time_constants.h"
#include "core/work_files.h"
#include "formats/dither.h"
#include "formats/voc_write.h"
#include "platform/dos.h"
#include "platform/host_decoder.h"

namespace {

constexpr size_t WRITE_PIECE = 16384;

struct ImportRequest {
  const std::vector<float>* mono;
  uint8_t time_constant;
  Dither dither;
};

// The layout of every imported sound: the standard header, one voice data
// block of the samples, the terminator.
bool write_imported_data(DosFile* data, uint8_t*, void* request) {
  ImportRequest* imported = static_cast<ImportRequest*>(request);
  const std::vector<float>& mono = *imported->mono;
  if (!voc_write_standard_header(data) ||
      !voc_write_block_head(data, static_cast<uint32_t>(mono.size()), imported->time_constant))
    return false;
  std::vector<uint8_t> bytes(WRITE_PIECE);
  for (size_t done = 0; done < mono.size();) {
    const size_t piece = std::min(mono.size() - done, WRITE_PIECE);
    for (size_t index = 0; index < piece; ++index) bytes[index] = dithered_sample(mono[done + index], imported->dither);
    if (dos_write(data, bytes.data(), piece) != piece) return false;
    done += piece;
  }
  return write_terminator(data);
}

bool eight_bit(const HostDecodedSound& decoded) { return decoded.bits == 8 && !decoded.compressed; }

// The file decoded, mixed to one channel and brought to the time constant's
// rate: 0, or the MessageCode that refuses it.
uint8_t decode_to_mono(HostDecodedSound* decoded, std::vector<float>* mono) {
  if (!host_decode_sound(editor.sound.host_path, decoded) || decoded->channels == 0 || decoded->rate == 0)
    return MSG_UNKNOWN_FORMAT;
  const size_t frames = decoded->samples.size() / decoded->channels;
  mix_to_mono(decoded->samples.data(), frames, decoded->channels);
  decoded->samples.resize(frames);
  const uint8_t time_constant = import_time_constant(decoded->rate);
  if (plays_without_resampling(decoded->rate, time_constant, eight_bit(*decoded))) {
    *mono = std::move(decoded->samples);
  } else if (!host_resample(decoded->samples, decoded->rate, time_constant_rate(time_constant), mono)) {
    return MSG_UNKNOWN_FORMAT;
  }
  if (mono->size() > MAX_DATA_LENGTH) return MSG_TOO_LONG;
  return work_folder_room_above(mono->size() + WORK_FILE_OVERHEAD) ? MSG_NONE : MSG_DISK_FULL;
}

}  // namespace

FormatMatch browser_sound_detect(const char* host_path) {
  return host_sound_rate(host_path) != 0 ? FORMAT_MATCH_BY_CONTENT : FORMAT_NO_MATCH;
}

// As the desktop's import: the channels mixed first, then resampled unless
// the file plays at its time constant as it is, dithered unless its samples
// are already ours (8-bit mono at that rate). The browser gives no loop of
// the file's.
uint8_t browser_sound_import(int64_t) {
  HostDecodedSound decoded;
  std::vector<float> mono;
  const uint8_t code = decode_to_mono(&decoded, &mono);
  if (code != MSG_NONE) return code;
  progress_line_show(IMPORT_PROGRESS, 0);
  const uint8_t time_constant = import_time_constant(decoded.rate);
  const bool on_grid = plays_without_resampling(decoded.rate, time_constant, eight_bit(decoded)) &&
                       decoded.channels == 1 && eight_bit(decoded);
  ImportRequest request{&mono, time_constant, Dither{!on_grid}};
  const bool ok = work_files_with_standard_header(write_imported_data, nullptr, &request);
  hook_progress_clear();
  if (!ok) return write_failure_code();
  editor.sound.data_length = static_cast<uint32_t>(mono.size());
  sound_take_time_constant(time_constant);
  editor.sound.file_facts = SoundFacts{decoded.channels, decoded.bits, decoded.rate, decoded.compressed};
  editor.sound.loop = NO_LOOP;
  return MSG_NONE;
}
