/*
 * Splits libsndfile's format word into sample encoding and container type and looks each up in its
 * own table. The encoding's row gives the bits and a first answer on compression. The container
 * list can then only turn compression on, never off.
 */
#include "formats/sndfile/source_facts.h"

#include <sndfile.h>

namespace {

struct EncodingRow {
  int encoding;
  uint16_t bits;
  bool plain;  // samples as they are, no codec
};

constexpr EncodingRow ENCODINGS[] = {
    {SF_FORMAT_PCM_S8, 8, true},    {SF_FORMAT_PCM_U8, 8, true},    {SF_FORMAT_PCM_16, 16, true},
    {SF_FORMAT_PCM_24, 24, true},   {SF_FORMAT_PCM_32, 32, true},   {SF_FORMAT_FLOAT, 32, true},
    {SF_FORMAT_DOUBLE, 64, true},   {SF_FORMAT_ULAW, 8, false},     {SF_FORMAT_ALAW, 8, false},
    {SF_FORMAT_DPCM_8, 8, false},   {SF_FORMAT_DPCM_16, 16, false}, {SF_FORMAT_DWVW_12, 12, false},
    {SF_FORMAT_DWVW_16, 16, false}, {SF_FORMAT_DWVW_24, 24, false}, {SF_FORMAT_ALAC_16, 16, false},
    {SF_FORMAT_ALAC_20, 20, false}, {SF_FORMAT_ALAC_24, 24, false}, {SF_FORMAT_ALAC_32, 32, false},
};

// Codecs of their own whatever their samples: FLAC holds PCM encodings.
constexpr int COMPRESSING_TYPES[] = {SF_FORMAT_FLAC, SF_FORMAT_OGG, SF_FORMAT_MPEG};

constexpr uint16_t CODEC_BITS = 16;

}  // namespace

SoundFacts sound_file_facts(int format, int channels, int rate) {
  const int encoding = format & SF_FORMAT_SUBMASK;
  const int type = format & SF_FORMAT_TYPEMASK;
  // What stays for an encoding without a row, such as GSM or Vorbis: 16 bits, compressed.
  SoundFacts facts{static_cast<uint16_t>(channels), CODEC_BITS, static_cast<uint32_t>(rate), true};
  for (const EncodingRow& row : ENCODINGS)
    if (row.encoding == encoding) {
      facts.bits = row.bits;
      facts.compressed = !row.plain;
    }
  // Has to follow the encodings: for FLAC with SF_FORMAT_PCM_16 the row has just said plain, and
  // this makes it 16 bits, compressed.
  for (int compressing : COMPRESSING_TYPES)
    if (type == compressing) facts.compressed = true;
  return facts;
}
