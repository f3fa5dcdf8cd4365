#include "formats/sndfile/wav_export.h"

#include <sndfile.h>

#include <algorithm>

#include "core/time_constants.h"
#include "core/work_files.h"
#include "platform/dos.h"

namespace {

// libsndfile writes through the DOS handle, so the file lands wherever the
// caller opened it (a scratch file to be renamed over the target) and a
// failed write counts like any other of the editor's.
DosFile* handle(void* user_data) { return static_cast<DosFile*>(user_data); }

sf_count_t file_length(void* user_data) { return dos_length(handle(user_data)); }

sf_count_t seek(sf_count_t offset, int whence, void* user_data) {
  const DosSeek origin = whence == SEEK_CUR ? DOS_SEEK_CUR : whence == SEEK_END ? DOS_SEEK_END : DOS_SEEK_SET;
  return dos_seek(handle(user_data), offset, origin) ? dos_tell(handle(user_data)) : -1;
}

sf_count_t read(void* buffer, sf_count_t count, void* user_data) {
  return static_cast<sf_count_t>(dos_read(handle(user_data), buffer, static_cast<size_t>(count)));
}

sf_count_t write(const void* buffer, sf_count_t count, void* user_data) {
  return static_cast<sf_count_t>(dos_write(handle(user_data), buffer, static_cast<size_t>(count)));
}

sf_count_t tell(void* user_data) { return dos_tell(handle(user_data)); }

}  // namespace

namespace {

// Raw bytes: 8-bit PCM is stored as the editor holds it, or with the top bit
// flipped where the format's samples are signed.
// libsndfile's loop end is one past the last sample; the chunk gets the last.
bool set_loop(SNDFILE* file, const SoundLoop& loop) {
  SF_INSTRUMENT instrument{};
  instrument.basenote = 60;
  instrument.velocity_hi = 127;
  instrument.key_hi = 127;
  instrument.loop_count = 1;
  instrument.loops[0].mode = SF_LOOP_FORWARD;
  instrument.loops[0].start = loop.first;
  instrument.loops[0].end = loop.last + 1;
  return sf_command(file, SFC_SET_INSTRUMENT, &instrument, sizeof instrument) == SF_TRUE;
}

bool export_samples(DosFile* source, uint32_t count, uint8_t time_constant, DosFile* destination, uint8_t* buffer,
                    int format, const SoundLoop& loop = NO_LOOP) {
  SF_VIRTUAL_IO io{file_length, seek, read, write, tell};
  SF_INFO info{};
  info.samplerate = time_constant_file_rate(time_constant);
  info.channels = 1;
  info.format = format;
  const bool flipped = (format & SF_FORMAT_SUBMASK) == SF_FORMAT_PCM_S8;
  SNDFILE* file = sf_open_virtual(&io, SFM_WRITE, &info, destination);
  if (file == nullptr) return false;
  bool ok = !loop.set || set_loop(file, loop);
  for (uint32_t copied = 0; ok && copied < count;) {
    const size_t piece = std::min<size_t>(COPY_PIECE, count - copied);
    ok = dos_read(source, buffer, piece) == piece;
    for (size_t index = 0; flipped && index < piece; ++index) buffer[index] ^= 0x80;
    ok = ok && sf_write_raw(file, buffer, static_cast<sf_count_t>(piece)) == static_cast<sf_count_t>(piece);
    copied += static_cast<uint32_t>(piece);
  }
  ok = sf_close(file) == 0 && ok;
  return ok && dos_ok(destination);
}

}  // namespace

bool wav_export(DosFile* source, uint32_t count, uint8_t time_constant, DosFile* destination, uint8_t* buffer,
                const SoundLoop& loop) {
  return export_samples(source, count, time_constant, destination, buffer, SF_FORMAT_WAV | SF_FORMAT_PCM_U8, loop);
}

bool iff_export(DosFile* source, uint32_t count, uint8_t time_constant, DosFile* destination, uint8_t* buffer) {
  return export_samples(source, count, time_constant, destination, buffer, SF_FORMAT_SVX | SF_FORMAT_PCM_S8);
}
