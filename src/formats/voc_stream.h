// A voice file with blocks of type 8 or 9 as one stream of sample bytes, in
// the form of its first sound block: 8-bit unsigned, 16-bit signed, A-law
// or µ-law, one channel or several interleaved. Newer writers put their
// samples there: 16-bit files and A-law or µ-law (type 9), stereo (a type 8
// before a type 1), and blocks of continuation (type 2) after either. The
// stream is what the import reads (formats/sndfile/voc_stream_import.h):
// the payloads of the sound blocks in file order, a silence block as its
// length of silent frames, every other block skipped. As in the older walk
// (voc_check.cpp), every block keeps the rate of the first one; a block of
// another codec or channel count is no part of such a stream.
#pragma once
#include <cstddef>
#include <cstdint>

struct DosFile;

enum VocCodec : uint8_t { VOC_CODEC_UNSIGNED_8, VOC_CODEC_SIGNED_16, VOC_CODEC_A_LAW, VOC_CODEC_MU_LAW };

struct VocStreamFormat {
  uint32_t rate;  // Hz, whole
  uint16_t channels;
  VocCodec codec;
};

enum VocStreamVerdict : uint8_t {
  VOC_STREAM_OK,
  VOC_STREAM_NOT_VOICE,  // no sound block, samples before the first, a malformed or unknown block
  VOC_STREAM_PACKED,     // a sound block of packed (ADPCM) data
  VOC_STREAM_UNKNOWN,    // a codec this walk does not know, a rate above the card's clock, or blocks of
                         // differing codecs or channels
  VOC_STREAM_TOO_LONG,   // more silence than the longest sound holds (VOC_MOST_SILENCE)
};

// Silence blocks make a few bytes of file into many of stream: past this
// many bytes of it, reading them alone would take longer than any sound the
// editor holds is worth, so such a file is refused as too long.
constexpr uint64_t VOC_MOST_SILENCE = 2 * 16777213ull;

// Where a walk stands between two blocks.
struct VocWalk {
  bool sound_seen;            // a sound block came: continuations continue it
  bool extended;              // a type 8 block waits for its voice data block
  VocStreamFormat extension;  // what it says
  bool extension_packed;
};

struct VocStream {
  DosFile* file;
  VocStreamFormat format;
  uint64_t length;  // bytes of the whole stream
  uint64_t position;
  VocWalk walk;
  uint64_t run_left;  // bytes of the current block not yet read
  bool run_silent;    // they are silence, not bytes of the file
  bool ended;
};

// Walks the whole voice file of host_path: VOC_STREAM_OK with the stream
// open at its start, else the verdict with nothing left open.
VocStreamVerdict voc_stream_open(const char* host_path, VocStream* stream);
// The next bytes of the stream; fewer than asked at its end.
size_t voc_stream_read(VocStream* stream, uint8_t* bytes, size_t count);
bool voc_stream_seek(VocStream* stream, uint64_t position);
void voc_stream_close(VocStream* stream);

// The bytes of one frame, and the byte a silent frame is made of.
uint32_t voc_frame_bytes(const VocStreamFormat& format);
uint8_t voc_silence_byte(VocCodec codec);
