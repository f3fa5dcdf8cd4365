// The disk voice driver: plays a voice file from an open handle in the
// background. One numbered-function entry, and the five operations the
// program calls it through.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>

struct DosFile;

// Registers of a driver call: the function number goes in bx, arguments in
// ax (and dx), the result comes back in ax. Function 5 takes the address of
// the status word in status; function 6 the file in file.
struct VoiceRegisters {
  uint16_t ax;
  uint16_t bx;
  uint16_t dx;
  std::atomic<uint16_t>* status;
  DosFile* file;
};
void voice_driver_entry(VoiceRegisters* registers);

// 0xFFFF while output runs, 0 when it has ended.
extern std::atomic<uint16_t> voice_status;

uint16_t voice_init(uint16_t block_count);
void voice_speaker(uint16_t on);
uint16_t voice_output(DosFile* file);
void voice_stop();
void voice_terminate();
// Samples handed to audio out since the last output started: where in its
// file the output is, repeats counted out (the loop's play bar shows it).
uint64_t voice_samples_out();

// The driver's audio pull as handed to audio_start; tests call it directly to
// see the rate of each piece.
size_t voice_pull(uint8_t* out, size_t capacity, uint32_t* rate);
