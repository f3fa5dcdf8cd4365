#include "bench_sox.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "core/work_files.h"

namespace {

constexpr const char* SOX_INPUT_FILE = "sox_input.raw";
constexpr const char* SOX_OUTPUT_FILE = "sox_output.raw";
constexpr const char* RAW_FORMAT = "-t raw -e unsigned -b 8 -r 11025 -c 1";

std::string samples(uint32_t count) { return std::to_string(count) + "s"; }

}  // namespace

bool sox_installed() { return std::system("sox --version > /dev/null 2>&1") == 0; }

bool sox_make_voice_file(const char* file_name, uint32_t sample_count) {
  // Half a sample more than asked, so that SoX's rounding of the duration
  // never falls short.
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.7f", (sample_count + 0.5) / SOX_RATE);
  const std::string command = std::string("sox -V1 -n -r 11025 -b 8 -e unsigned -c 1 ") + file_name + " synth " +
                              seconds + " sine 440";
  return std::system(command.c_str()) == 0;
}

bool sox_write_raw_input(const char* work_file, uint32_t sample_count) {
  FILE* source = std::fopen(work_file, "rb");
  FILE* destination = std::fopen(SOX_INPUT_FILE, "wb");
  bool ok = source != nullptr && destination != nullptr && std::fseek(source, VOC_DATA_OFFSET, SEEK_SET) == 0;
  std::vector<uint8_t> buffer(COPY_PIECE);
  for (uint32_t copied = 0; ok && copied < sample_count;) {
    const size_t piece = std::min<size_t>(buffer.size(), sample_count - copied);
    ok = std::fread(buffer.data(), 1, piece, source) == piece &&
         std::fwrite(buffer.data(), 1, piece, destination) == piece;
    copied += static_cast<uint32_t>(piece);
  }
  if (source != nullptr) std::fclose(source);
  if (destination != nullptr) ok = std::fclose(destination) == 0 && ok;
  return ok;
}

// No dither (-D): our effects write their bytes as computed, so SoX should
// not pay for noise shaping either. Its scratch files (reverse keeps one) go
// into the current folder, next to everything else the bench writes.
std::vector<std::string> sox_command(const std::string& effect_arguments) {
  const std::string line = std::string("sox -D -V1 --temp . ") + RAW_FORMAT + " " + SOX_INPUT_FILE + " " +
                           RAW_FORMAT + " " + SOX_OUTPUT_FILE + " " + effect_arguments;
  std::vector<std::string> words;
  for (size_t start = 0; start < line.size();) {
    const size_t blank = std::min(line.find(' ', start), line.size());
    words.push_back(line.substr(start, blank - start));
    start = blank + 1;
  }
  return words;
}

void sox_output_remove() { std::remove(SOX_OUTPUT_FILE); }

// SoX's echo adds the delayed copy with the same sign; ours inverts it. The
// work per sample is the same.
std::string sox_echo(uint16_t delay) {
  char milliseconds[32];
  std::snprintf(milliseconds, sizeof milliseconds, "%.4f", delay * 1000.0 / SOX_RATE);
  return std::string("echo 1 1 ") + milliseconds + " 0.5";
}

// A chain of effects ends where its trim ends; the next chain takes the
// input from there (SoX's ":" separator).
std::string sox_on_range(EffectRange range, const std::string& effect) {
  std::string arguments;
  if (range.start > 0) arguments += "trim 0 " + samples(range.start) + " : ";
  arguments += "trim 0 " + samples(range_length(range)) + " " + effect + " : trim 0";
  return arguments;
}

std::string sox_cut(EffectRange range) {
  if (range.start == 0) return "trim " + samples(range.end);
  return "trim 0 =" + samples(range.start) + " =" + samples(range.end);
}

std::string sox_fade_in(EffectRange range) { return "fade t " + samples(range.end); }

std::string sox_fade_out(EffectRange range, uint32_t sample_count) {
  return "fade t 0 " + samples(sample_count) + " " + samples(range_length(range));
}
