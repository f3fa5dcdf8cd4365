// What the effects bench measured and how it prints it: the machine and
// the setting first, then one Markdown table row per effect and per undo.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "bench_voice_file.h"

// The plain copies, one of each after every row's runs.
struct Copies {
  std::vector<double> cp_ms, dd_ms, true_ms;
  std::vector<double> cp_cpu_ms, true_cpu_ms;
};

// Wall clock and CPU time (user and system) of the same runs: on a busy
// machine the wall clock waits for others, the CPU time much less so.
struct EffectFigures {
  std::vector<double> per_click_ms;
  std::vector<double> per_click_cpu_ms;
  std::string sox_effect;                // "" where SoX is not timed
  std::vector<std::string> sox_command;  // its command line
  std::vector<double> sox_ms;
};

struct StepFigures {
  std::vector<double> per_press_ms;  // of Ctrl+Z and Ctrl+Y in turns
  std::vector<double> per_press_cpu_ms;
};

struct BenchReport {
  int rounds;
  int clicks;   // of each effect
  int presses;  // of undo and redo together, after one effect
  uint32_t samples;
  uintmax_t work_file_bytes;
  VoiceFileMaker maker;
  bool with_sox;
  long runner_peak_kilobytes = 0;
};

// The machine, its load, the sound and how it is measured.
void report_start(const BenchReport& report, const std::string& runner);
// The tables, in the order of effect_rows() and step_rows(); every figure
// is a median, every ratio one of medians.
void report_figures(const BenchReport& report, const Copies& copies, const std::vector<EffectFigures>& effects,
                    const std::vector<StepFigures>& steps);
