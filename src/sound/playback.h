// Playing sound through the voice driver: the play file "14041212.tmp", the
// popup that names what plays, and the bar that runs while it plays.
#pragma once
#include <cstdint>

// Writes "14041212.tmp": the header of "kopf.tmp", the samples in voice data
// blocks of 16378 under the time constant of sample_rate, the terminator.
// Buffer 0: samples from..to-1 of the work data. Otherwise the whole buffer
// file of that number (from and to are 0; to becomes its length). False
// when a file operation failed.
bool play_file_build(uint32_t from, uint32_t to, int16_t buffer);
// The popup over the screen while "14041212.tmp" plays.
void play_popup();
// Plays the named voice file; returns when it has ended or been stopped.
// Nothing plays when it cannot be opened or the driver does not start.
void play_and_wait(const char* file_name);
// The colour animation on the progress strip while the driver plays; the
// right button alone stops the output at once.
void play_bar();
