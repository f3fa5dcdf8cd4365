// Writing voice files: the header every file we create carries, voice data
// block heads, and samples streamed into blocks of a given size.
#pragma once
#include <cstdint>

#include "core/rebuild.h"
#include "core/sound_loop.h"
#include "core/work_files.h"

struct DosFile;

// The samples of one play-file block: its length field, samples + 2, still
// fits in two bytes.
constexpr uint32_t PLAY_BLOCK_SAMPLES = 16378;

// "Creative Voice File", 0x1A, first block at 26, version 0x010A, checksum 0x1129.
void voc_standard_header(uint8_t header[VOC_HEADER_SIZE]);
bool voc_write_standard_header(DosFile* destination);
// Type 1, length samples + 2 in three bytes, the time constant, pack byte 0.
bool voc_write_block_head(DosFile* destination, uint32_t samples, uint8_t time_constant);
// Copies `count` samples from the current position of `source` as voice
// data blocks of `block_samples` each, the last one holding the rest, then
// writes the terminator. No block at all when count is 0. `buffer` holds at
// least COPY_PIECE bytes.
bool voc_write_blocks(DosFile* source, DosFile* destination, uint32_t count, uint32_t block_samples,
                      uint8_t time_constant, uint8_t* buffer);

// The same with a loop (core/sound_loop.h): the samples before it, a repeat
// block for ever (type 6, count 0xFFFF), the loop's samples, a repeat end
// block (type 7), the samples after it, the terminator. The first block of
// samples is a voice data block, the others continuation blocks, none
// empty.
bool voc_write_looped_blocks(DosFile* source, DosFile* destination, uint32_t count, const SoundLoop& loop,
                             uint32_t block_samples, uint8_t time_constant, uint8_t* buffer);

// A sound from a file of another kind into the work files: "daten.tmp"
// written through `data_writer` into a scratch file, "kopf.tmp" the
// standard header, neither taking its name before both are whole. False,
// with the old work files as they were and no scratch file left, when
// anything failed.
bool work_files_with_standard_header(FileWriter data_writer, uint8_t* buffer, void* request);
