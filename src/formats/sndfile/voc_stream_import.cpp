/*
 * Feeds the sound blocks of a voice file to libsndfile as if they were one headerless file. The
 * opened VocStream is the state the callbacks share: libsndfile hands it back to them as
 * user_data, and they answer with its length, position and bytes. A filled-in SF_INFO supplies
 * what a header would have told. The import made from that handle then writes the work files, or a
 * message code comes back.
 */
#include "formats/sndfile/voc_stream_import.h"

#include <sndfile.h>

#include "core/editor_state.h"
#include "core/messages.h"
#include "formats/sndfile/import_voice_data.h"
#include "formats/sndfile/sound_import.h"
#include "formats/voc_stream.h"

namespace {

VocStream* stream_of(void* user_data) { return static_cast<VocStream*>(user_data); }

sf_count_t stream_length(void* user_data) { return static_cast<sf_count_t>(stream_of(user_data)->length); }

sf_count_t stream_seek(sf_count_t offset, int whence, void* user_data) {
  VocStream* stream = stream_of(user_data);
  // Offsets count the bytes of the stream, silence filled in, and not those of the file on disk.
  const sf_count_t base = whence == SEEK_CUR   ? static_cast<sf_count_t>(stream->position)
                          : whence == SEEK_END ? static_cast<sf_count_t>(stream->length)
                                               : 0;
  const sf_count_t target = base + offset;
  // A target beyond the length fails as well, since the walk stops at the end. One before the
  // current position costs a new walk from the first block.
  if (target < 0 || !voc_stream_seek(stream, static_cast<uint64_t>(target))) return -1;
  return target;
}

sf_count_t stream_read(void* buffer, sf_count_t count, void* user_data) {
  return static_cast<sf_count_t>(
      voc_stream_read(stream_of(user_data), static_cast<uint8_t*>(buffer), static_cast<size_t>(count)));
}

sf_count_t stream_write(const void*, sf_count_t, void*) { return 0; }

sf_count_t stream_tell(void* user_data) { return static_cast<sf_count_t>(stream_of(user_data)->position); }

int subtype_of(VocCodec codec) {
  switch (codec) {
    case VOC_CODEC_UNSIGNED_8: return SF_FORMAT_PCM_U8;
    case VOC_CODEC_SIGNED_16: return SF_FORMAT_PCM_16;
    case VOC_CODEC_A_LAW: return SF_FORMAT_ALAW;
    case VOC_CODEC_MU_LAW: return SF_FORMAT_ULAW;
  }
  return SF_FORMAT_PCM_U8;
}

uint8_t refusal_of(VocStreamVerdict verdict) {
  switch (verdict) {
    case VOC_STREAM_OK: return MSG_NONE;
    case VOC_STREAM_NOT_VOICE: return MSG_NOT_VOC;
    case VOC_STREAM_PACKED: return MSG_PACKED;
    case VOC_STREAM_UNKNOWN: return MSG_UNKNOWN_FORMAT;
    case VOC_STREAM_TOO_LONG: return MSG_TOO_LONG;
  }
  return MSG_NOT_VOC;
}

}  // namespace

uint8_t voc_stream_import(int64_t file_length) {
  VocStream stream;
  // A refused stream is already closed by voc_stream_open, so returning here leaves no file open.
  const uint8_t refusal = refusal_of(voc_stream_open(editor.sound.host_path, &stream));
  if (refusal != MSG_NONE) return refusal;
  SF_VIRTUAL_IO io{stream_length, stream_seek, stream_read, stream_write, stream_tell};
  SF_INFO info{};
  info.samplerate = static_cast<int>(stream.format.rate);
  info.channels = stream.format.channels;
  info.format = SF_FORMAT_RAW | subtype_of(stream.format.codec) | SF_ENDIAN_LITTLE;
  uint8_t code = MSG_NONE;
  SoundImport* import = sound_import_of(sf_open_virtual(&io, SFM_READ, &info, &stream), info, &code);
  if (import != nullptr) code = sound_import_work_files(import, file_length);
  // Only now, because the import reads its samples through the callbacks.
  voc_stream_close(&stream);
  return code;
}
