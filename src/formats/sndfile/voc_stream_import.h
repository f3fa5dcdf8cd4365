// Voice files with blocks of type 8 or 9 (16-bit, A-law, µ-law, stereo,
// rates of no time constant) into the work files: the stream of their
// sound blocks (formats/voc_stream.h) goes to libsndfile as a headerless
// file of its codec, and from there through the import's rules (nearest
// time constant, libsoxr, dither, the 8-bit samples taken as they are
// where they may be) as a sound file of another program would.
#pragma once
#include <cstdint>

// The file of host_path, `file_length` bytes long: 0 when loaded, else the
// MessageCode that refuses it with the old work files and fields kept:
// 3 packed data, 4 no voice file (no sound block, samples before the
// first, an unknown block type), 5 more silence than VOC_MOST_SILENCE, 9 a
// codec the walk does not know, a rate above 1 MHz, or blocks of different
// codecs or channel counts, and the import's own.
uint8_t voc_stream_import(int64_t file_length);
