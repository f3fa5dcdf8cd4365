#include "formats/sndfile/import_voice_data.h"

#include "core/messages.h"
#include "core/work_files.h"
#include "formats/sndfile/sound_import.h"
#include "formats/voc_write.h"
#include "platform/dos.h"

uint8_t sound_import_voice_data(SoundImport* import, DosFile* destination, uint32_t* sample_count) {
  const SoundImportPlan plan = sound_import_plan(import);
  if (!voc_write_standard_header(destination) ||
      !voc_write_block_head(destination, plan.expected_samples, plan.time_constant))
    return MSG_FILE_ERROR;
  const SampleSink sink = [destination](const uint8_t* samples, size_t count) {
    return dos_write(destination, samples, count) == count;
  };
  uint32_t count = 0;
  const uint8_t code = sound_import_run(import, sink, &count);
  if (code != MSG_NONE) return code;
  if (!write_terminator(destination)) return MSG_FILE_ERROR;
  if (count != plan.expected_samples &&
      (!dos_seek(destination, VOC_HEADER_SIZE, DOS_SEEK_SET) ||
       !voc_write_block_head(destination, count, plan.time_constant) || !dos_seek(destination, 0, DOS_SEEK_END)))
    return MSG_FILE_ERROR;
  *sample_count = count;
  return MSG_NONE;
}
