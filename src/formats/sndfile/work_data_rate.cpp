/*
 * Resamples the work data by running it through the same import that loads foreign sound files.
 * The callbacks show libsndfile only the samples of the work file, as raw unsigned 8-bit mono, and
 * keep their place in a Samples that lives as long as the call. An unchanged time constant or an
 * empty sound returns before any file is opened.
 */
#include "formats/sndfile/work_data_rate.h"

#include <sndfile.h>

#include <algorithm>

#include "core/editor_state.h"
#include "core/messages.h"
#include "core/time_constants.h"
#include "core/work_files.h"
#include "formats/sndfile/import_voice_data.h"
#include "formats/sndfile/sound_import.h"
#include "platform/dos.h"
#include "platform/open_file.h"

namespace {

// The samples of an open "daten.tmp" as a headerless file of their own.
struct Samples {
  DosFile* file;
  // Samples and bytes alike, as each sample is one byte.
  int64_t count;
  int64_t position;
};

Samples* samples_of(void* user_data) { return static_cast<Samples*>(user_data); }

sf_count_t samples_length(void* user_data) { return samples_of(user_data)->count; }

sf_count_t samples_seek(sf_count_t offset, int whence, void* user_data) {
  Samples* samples = samples_of(user_data);
  const sf_count_t base = whence == SEEK_CUR ? samples->position : whence == SEEK_END ? samples->count : 0;
  const sf_count_t target = base + offset;
  // Position 0 is the first sample, so the offset of the samples within the work file is added for
  // the disk only.
  if (target < 0 || !dos_seek(samples->file, work_data_offset(0) + target, DOS_SEEK_SET)) return -1;
  samples->position = target;
  return target;
}

sf_count_t samples_read(void* buffer, sf_count_t count, void* user_data) {
  Samples* samples = samples_of(user_data);
  // A read across the end is cut to the samples left: with 1000 samples, 4096 asked for at
  // position 900 give 100.
  const size_t wanted = static_cast<size_t>(std::min<sf_count_t>(count, samples->count - samples->position));
  const size_t got = dos_read(samples->file, buffer, wanted);
  samples->position += static_cast<sf_count_t>(got);
  return static_cast<sf_count_t>(got);
}

sf_count_t samples_write(const void*, sf_count_t, void*) { return 0; }

sf_count_t samples_tell(void* user_data) { return samples_of(user_data)->position; }

}  // namespace

// The new "daten.tmp" takes its name while the old one is still open: the
// open handle reads on from the file it opened.
uint8_t work_data_to_time_constant(uint8_t time_constant) {
  if (time_constant == editor.sound.time_constant) return MSG_NONE;
  // Without samples there is nothing to convert, and only the time constant changes.
  if (editor.sound.data_length == 0) {
    sound_take_time_constant(time_constant);
    return MSG_NONE;
  }
  OpenFile data(work_open(WORK_DATA_FILE, "rb"));
  if (!data.is_open() || !work_data_seek(data, 0)) return MSG_FILE_ERROR;
  Samples samples{data, editor.sound.data_length, 0};
  SF_VIRTUAL_IO io{samples_length, samples_seek, samples_read, samples_write, samples_tell};
  SF_INFO info{};
  // The rate the samples have now: a kept time constant of 131 gives 1000000 / 125 = 8000 Hz. The
  // new constant goes to sound_import_of as the target.
  info.samplerate = time_constant_file_rate(editor.sound.time_constant);
  info.channels = 1;
  info.format = SF_FORMAT_RAW | SF_FORMAT_PCM_U8;
  uint8_t code = MSG_NONE;
  SoundImport* import = sound_import_of(sf_open_virtual(&io, SFM_READ, &info, &samples), info, &code, time_constant);
  if (import != nullptr) code = sound_import_work_files(import, editor.sound.data_length);
  return code;
}
