// SoX as the yardstick of the effect timings: it makes the voice file the
// bench works on, and its nearest effects run on a raw copy of the same
// samples in the current folder.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/view.h"

// SoX works at this rate; the voice file it writes carries the nearest time
// constant, as any file the editor loads would.
constexpr int SOX_RATE = 11025;

bool sox_installed();

// A 440 Hz sine of at least `sample_count` unsigned 8-bit samples, written by
// SoX's own voice file writer.
bool sox_make_voice_file(const char* file_name, uint32_t sample_count);

// The `sample_count` samples of a work data file as raw bytes, SoX's input.
bool sox_write_raw_input(const char* work_file, uint32_t sample_count);

// The command line of `sox` from the raw input to a raw output file with
// these effect arguments (words apart by single blanks), for process_run.
std::vector<std::string> sox_command(const std::string& effect_arguments);
// SoX's output goes, so that the next run writes a new file as ours do.
void sox_output_remove();

// Arguments of SoX's nearest effect to ours.
// An echo `delay` samples behind at half the level, as Hall, Echo, Raumklang.
std::string sox_echo(uint16_t delay);
// `effect` applied to the range only, the samples around it passed through.
std::string sox_on_range(EffectRange range, const std::string& effect);
// The range taken out.
std::string sox_cut(EffectRange range);
// A linear fade over the range at the start or at the end of `sample_count`.
std::string sox_fade_in(EffectRange range);
std::string sox_fade_out(EffectRange range, uint32_t sample_count);
