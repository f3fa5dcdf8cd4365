#include "formats/voc_stream.h"

#include <algorithm>
#include <cstring>

#include "core/time_constants.h"
#include "core/work_files.h"
#include "formats/voc_blocks.h"
#include "platform/dos.h"

namespace {

// Type 9's codec word.
enum NewCodec : uint16_t {
  CODEC_UNSIGNED_8 = 0,
  CODEC_ADPCM_4 = 1,
  CODEC_ADPCM_3 = 2,
  CODEC_ADPCM_2 = 3,
  CODEC_SIGNED_16 = 4,
  CODEC_A_LAW = 6,
  CODEC_MU_LAW = 7,
  CODEC_CREATIVE_ADPCM_4 = 0x200,
};

enum RunKind : uint8_t { RUN_END, RUN_BYTES, RUN_SILENCE, RUN_NOTHING, RUN_REFUSED };

// What one block gives the stream.
struct Run {
  RunKind kind;
  uint64_t count = 0;  // RUN_BYTES: bytes of the file; RUN_SILENCE: frames
  bool sound = false;  // a block of type 1 or 9, with a form of its own
  VocStreamFormat format = {};
  VocStreamVerdict refusal = VOC_STREAM_OK;
};

Run refused(VocStreamVerdict verdict) { return {RUN_REFUSED, 0, false, {}, verdict}; }

uint32_t head_long(const VocBlockHead& block, int offset) {
  return voc_head_word(block, offset) | (static_cast<uint32_t>(voc_head_word(block, offset + 2)) << 16);
}

// Type 8's constant is 65536 - 256000000 / (rate * channels): the card's
// clock counted for all channels together, in 16 bits.
uint32_t extended_rate(uint16_t constant, uint16_t channels) {
  const uint64_t divisor = static_cast<uint64_t>(65536 - constant) * channels;
  return static_cast<uint32_t>((256000000u + divisor / 2) / divisor);
}

Run voice_data(const VocBlockHead& block, VocWalk* walk) {
  Run run{RUN_BYTES, voc_payload_size(block), true};
  // A type 8 before it says what its own time constant and pack byte would.
  const bool packed = walk->extended ? walk->extension_packed : block.head[4] != 0;
  run.format = walk->extended ? walk->extension
                              : VocStreamFormat{static_cast<uint32_t>(time_constant_file_rate(block.head[3])), 1,
                                                VOC_CODEC_UNSIGNED_8};
  walk->extended = false;
  return packed ? refused(VOC_STREAM_PACKED) : run;
}

Run extension(const VocBlockHead& block, VocWalk* walk) {
  const uint16_t channels = static_cast<uint16_t>(block.head[6] + 1);
  walk->extended = true;
  walk->extension = {extended_rate(voc_head_word(block, 3), channels), channels, VOC_CODEC_UNSIGNED_8};
  walk->extension_packed = block.head[5] != 0;
  return {RUN_NOTHING};
}

Run new_voice_data(const VocBlockHead& block, VocWalk* walk) {
  walk->extended = false;
  const uint32_t rate = head_long(block, 3);
  const uint8_t bits = block.head[7];
  Run run{RUN_BYTES, voc_payload_size(block), true, {rate, block.head[8], VOC_CODEC_UNSIGNED_8}};
  switch (voc_head_word(block, 9)) {
    case CODEC_UNSIGNED_8:
      if (bits == 16) run.format.codec = VOC_CODEC_SIGNED_16;  // as some writers label 16-bit data
      break;
    case CODEC_SIGNED_16: run.format.codec = VOC_CODEC_SIGNED_16; break;
    case CODEC_A_LAW: run.format.codec = VOC_CODEC_A_LAW; break;
    case CODEC_MU_LAW: run.format.codec = VOC_CODEC_MU_LAW; break;
    case CODEC_ADPCM_4:
    case CODEC_ADPCM_3:
    case CODEC_ADPCM_2:
    case CODEC_CREATIVE_ADPCM_4: return refused(VOC_STREAM_PACKED);
    default: return refused(VOC_STREAM_UNKNOWN);
  }
  const bool bits_fit = bits == (run.format.codec == VOC_CODEC_SIGNED_16 ? 16 : 8);
  if (!bits_fit || run.format.channels == 0) return refused(VOC_STREAM_UNKNOWN);
  return run;
}

Run run_of(const VocBlockHead& block, VocWalk* walk) {
  switch (block.type) {
    case VOC_BLOCK_VOICE_DATA: return voice_data(block, walk);
    case VOC_BLOCK_VOICE_DATA_NEW: return new_voice_data(block, walk);
    case VOC_BLOCK_EXTENDED: return extension(block, walk);
    case VOC_BLOCK_CONTINUATION:
      // Samples before any sound block have no form to be read in.
      return walk->sound_seen ? Run{RUN_BYTES, voc_payload_size(block)} : refused(VOC_STREAM_NOT_VOICE);
    case VOC_BLOCK_SILENCE: return {RUN_SILENCE, voc_silence_samples(block)};
    default: return {RUN_NOTHING};  // marker, text, repeats
  }
}

// SoX writes the length of a type 9 block as (samples + 2) times the
// bytes of a sample, as for a type 1 block: 16-bit data then ends 8 bytes
// before its real end, which is the file's terminator. Such a block is
// taken up to that terminator.
uint32_t sox_shortfall(DosFile* file, const VocBlockHead& block, int64_t payload_at, int64_t file_length) {
  constexpr uint32_t SHORT_BY = 8;
  if (block.type != VOC_BLOCK_VOICE_DATA_NEW || payload_at + voc_payload_size(block) + SHORT_BY + 1 != file_length)
    return 0;
  uint8_t last = 0xFF;
  const bool terminated = dos_seek(file, file_length - 1, DOS_SEEK_SET) && dos_read(file, &last, 1) == 1 && last == 0;
  dos_seek(file, payload_at, DOS_SEEK_SET);
  return terminated ? SHORT_BY : 0;
}

// Reads the next block head and leaves the file at its payload when the run
// is of bytes, behind the block otherwise. A run of bytes counts only what
// the file still holds.
Run walk_block(DosFile* file, VocWalk* walk, int64_t file_length) {
  const VocBlockHead block = voc_read_block_head(file);
  if (block.end) return block.type > VOC_BLOCK_VOICE_DATA_NEW ? refused(VOC_STREAM_NOT_VOICE) : Run{RUN_END};
  if (block.length < static_cast<uint32_t>(block.counted)) return refused(VOC_STREAM_NOT_VOICE);
  Run run = run_of(block, walk);
  walk->sound_seen = walk->sound_seen || run.sound;
  const int64_t payload_at = dos_tell(file);
  if (run.kind == RUN_BYTES) run.count += sox_shortfall(file, block, payload_at, file_length);
  if (run.kind == RUN_BYTES)
    run.count = std::min<uint64_t>(run.count, static_cast<uint64_t>(std::max<int64_t>(0, file_length - payload_at)));
  else
    dos_seek(file, voc_payload_size(block), DOS_SEEK_CUR);
  return run;
}

bool same_form(const VocStreamFormat& one, const VocStreamFormat& other) {
  return one.codec == other.codec && one.channels == other.channels;
}

// The first walk: the verdict, the stream's form and its length.
VocStreamVerdict survey(VocStream* stream, int64_t file_length) {
  VocWalk walk{};
  uint64_t bytes = 0, silent_frames = 0;
  bool form_known = false;
  for (;;) {
    const Run run = walk_block(stream->file, &walk, file_length);
    if (run.kind == RUN_REFUSED) return run.refusal;
    if (run.kind == RUN_END) break;
    // No card plays faster than its clock: a higher rate is no voice file's.
    if (run.sound && (run.format.rate == 0 || run.format.rate > TIME_CONSTANT_CLOCK)) return VOC_STREAM_UNKNOWN;
    if (run.sound && !form_known) {
      stream->format = run.format;
      form_known = true;
    } else if (run.sound && !same_form(run.format, stream->format)) {
      return VOC_STREAM_UNKNOWN;
    }
    if (run.kind == RUN_SILENCE) silent_frames += run.count;
    if (run.kind == RUN_BYTES) {
      bytes += run.count;
      dos_seek(stream->file, static_cast<int64_t>(run.count), DOS_SEEK_CUR);
    }
  }
  if (!form_known) return VOC_STREAM_NOT_VOICE;
  const uint64_t silent_bytes = silent_frames * voc_frame_bytes(stream->format);
  if (silent_bytes > VOC_MOST_SILENCE) return VOC_STREAM_TOO_LONG;
  stream->length = bytes + silent_bytes;
  return VOC_STREAM_OK;
}

void rewind(VocStream* stream) {
  dos_seek(stream->file, VOC_HEADER_SIZE, DOS_SEEK_SET);
  stream->position = 0;
  stream->walk = {};
  stream->run_left = 0;
  stream->ended = false;
}

// The next run with anything in it; false at the end of the stream.
bool next_run(VocStream* stream) {
  const int64_t file_length = dos_length(stream->file);
  for (;;) {
    const Run run = walk_block(stream->file, &stream->walk, file_length);
    if (run.kind == RUN_END || run.kind == RUN_REFUSED) return false;
    stream->run_silent = run.kind == RUN_SILENCE;
    stream->run_left = run.kind == RUN_SILENCE ? run.count * voc_frame_bytes(stream->format) : run.count;
    if ((run.kind == RUN_BYTES || run.kind == RUN_SILENCE) && stream->run_left > 0) return true;
  }
}

// Reads `count` bytes into `bytes`, or passes over them when it is nullptr.
size_t move(VocStream* stream, uint8_t* bytes, uint64_t count) {
  count = std::min(count, stream->length - std::min(stream->length, stream->position));
  uint64_t done = 0;
  while (done < count && !stream->ended) {
    if (stream->run_left == 0 && !next_run(stream)) {
      stream->ended = true;
      break;
    }
    uint64_t piece = std::min(count - done, stream->run_left);
    if (stream->run_silent) {
      if (bytes != nullptr) std::memset(bytes + done, voc_silence_byte(stream->format.codec), piece);
    } else if (bytes == nullptr) {
      if (!dos_seek(stream->file, static_cast<int64_t>(piece), DOS_SEEK_CUR)) piece = 0;
    } else {
      const size_t got = dos_read(stream->file, bytes + done, piece);
      if (got < piece) stream->ended = true;
      piece = got;
    }
    done += piece;
    stream->run_left -= piece;
    stream->position += piece;
    if (piece == 0) stream->ended = true;
  }
  return static_cast<size_t>(done);
}

}  // namespace

uint32_t voc_frame_bytes(const VocStreamFormat& format) {
  return format.channels * (format.codec == VOC_CODEC_SIGNED_16 ? 2u : 1u);
}

// The codes of zero: the middle of unsigned bytes, 0 of signed words, and
// the G.711 codes of the smallest level (A-law's with its even bits
// inverted).
uint8_t voc_silence_byte(VocCodec codec) {
  switch (codec) {
    case VOC_CODEC_UNSIGNED_8: return 0x80;
    case VOC_CODEC_SIGNED_16: return 0x00;
    case VOC_CODEC_A_LAW: return 0xD5;
    case VOC_CODEC_MU_LAW: return 0xFF;
  }
  return 0;
}

VocStreamVerdict voc_stream_open(const char* host_path, VocStream* stream) {
  *stream = {};
  stream->file = dos_open(host_path, "rb");
  if (stream->file == nullptr) return VOC_STREAM_NOT_VOICE;
  uint8_t header[VOC_HEADER_SIZE];
  const bool voice =
      dos_read(stream->file, header, VOC_HEADER_SIZE) == VOC_HEADER_SIZE && voc_header_matches(header, VOC_HEADER_SIZE);
  const VocStreamVerdict verdict = voice ? survey(stream, dos_length(stream->file)) : VOC_STREAM_NOT_VOICE;
  if (verdict != VOC_STREAM_OK) {
    voc_stream_close(stream);
    return verdict;
  }
  rewind(stream);
  return VOC_STREAM_OK;
}

size_t voc_stream_read(VocStream* stream, uint8_t* bytes, size_t count) { return move(stream, bytes, count); }

bool voc_stream_seek(VocStream* stream, uint64_t position) {
  if (position < stream->position) rewind(stream);
  move(stream, nullptr, position - stream->position);
  return stream->position == position;
}

void voc_stream_close(VocStream* stream) {
  if (stream->file != nullptr) dos_close(stream->file);
  stream->file = nullptr;
}
