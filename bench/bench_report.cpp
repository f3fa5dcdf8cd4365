/*
 * Turns the raw timings into Markdown tables in two stages: the machine and setting before the
 * runs, the figures after them. The copies are first reduced to one baseline, less the cost of
 * starting a process. Each row printer then sets its medians against that baseline and hands back
 * its ratio to cp, from which the closing lines take the worst.
 */
#include "bench_report.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "bench_effect_rows.h"
#include "bench_processes.h"

namespace {

constexpr double EFFECT_TARGET = 1.0;  // of a cp, per click
constexpr double STEP_TARGET = 0.5;    // of a cp, per undo or redo
constexpr int SOX_COLUMN = 38;

// The value starts two characters after the first colon, past the colon and one space; a line
// without a colon is returned whole.
std::string processor_name() {
  std::ifstream info("/proc/cpuinfo");
  std::string line;
  while (std::getline(info, line)) {
    if (line.rfind("model name", 0) != 0) continue;
    const size_t colon = line.find(':');
    return colon == std::string::npos ? line : line.substr(colon + 2);
  }
  return "an unknown processor";
}

void print_load(const char* when) {
  double load[3] = {0, 0, 0};
  if (getloadavg(load, 3) == 3) std::printf("load average %.2f %.2f %.2f %s\n", load[0], load[1], load[2], when);
}

// printf pads by bytes; the names hold umlauts.
void print_padded(const std::string& text, int width) {
  // UTF-8 continuation bytes have the form 10xxxxxx and are not counted. "Glätten" is 8 bytes but
  // 7 characters, so a width of 12 gets 5 spaces. A text wider than the column is printed in full.
  int shown = 0;
  for (const char byte : text) shown += (byte & 0xC0) != 0x80;
  std::printf("%s%*s", text.c_str(), std::max(0, width - shown), "");
}

// Each copy less the median of the run's `true` processes: a single slow
// start must not turn into a fast copy. The copies are timed all through
// the run, between the rows, so their medians meet the load the effects met.
struct Baseline {
  double start_ms, cp_ms, dd_ms;
  double cp_cpu_ms;  // the copy's own CPU time, less a process start's
};

// The floor of 0.01 keeps the results usable as divisors when a copy was no slower than a start.
// With a start of 1.5 ms, a copy of 4.0 gives 2.5 and one of 1.2 gives 0.01.
double net_median(const std::vector<double>& figures, double start_ms) {
  std::vector<double> net;
  for (const double ms : figures) net.push_back(std::max(0.01, ms - start_ms));
  return median(net);
}

// Wall clock and CPU time each lose their own kind of start cost: a start's wall time also holds
// waiting, which the CPU figure does not.
Baseline baseline_of(const Copies& copies) {
  const double start = median(copies.true_ms);
  return {start, net_median(copies.cp_ms, start), net_median(copies.dd_ms, start),
          net_median(copies.cp_cpu_ms, median(copies.true_cpu_ms))};
}

// Returns the ratio to cp, not to the target, because the caller divides the worst one by the
// target itself. The row must be the one the figures were taken for; nothing here checks it.
double print_effect(const EffectRow& row, const EffectFigures& figures, const BenchReport& report, const Baseline& base) {
  const double per_click = median(figures.per_click_ms);
  const double cpu = median(figures.per_click_cpu_ms);
  std::printf("| ");
  print_padded(row.name, 12);
  // row_range puts the row's markers and the sound's length into the editor state before it works
  // out the range, so this call changes shared state.
  std::printf(" | %8u | %8.1f | %5.2f | %5.2f | %6.1f | %8.2f | ", range_length(row_range(row, report.samples)),
              per_click, per_click / base.cp_ms, per_click / base.dd_ms, cpu, cpu / base.cp_cpu_ms);
  // A dash means SoX ran in this bench but has no figure for this row; "not timed" means it was
  // left out altogether.
  if (figures.sox_ms.empty()) {
    print_padded(report.with_sox ? "–" : "not timed", SOX_COLUMN);
    std::printf(" | %6s | %5s ", "", "");
  } else {
    print_padded("`" + figures.sox_effect + "`", SOX_COLUMN);
    // SoX's time keeps its process start, unlike cp and dd, whose start cost is taken off.
    std::printf(" | %6.0f | %5.3f ", median(figures.sox_ms), per_click / median(figures.sox_ms));
  }
  std::printf("| %5.2f |\n", per_click / base.cp_ms / EFFECT_TARGET);
  return per_click / base.cp_ms;
}

// Works like print_effect, but against half a copy: a press of 6 ms beside a cp of 10 ms shows
// 0.60 of cp and 1.20 of the target.
double print_step(const EffectRow& row, const StepFigures& figures, const Baseline& base) {
  const double per_press = median(figures.per_press_ms);
  const double cpu = median(figures.per_press_cpu_ms);
  std::printf("| ");
  print_padded(row.name, 22);
  std::printf(" | %8.2f | %5.2f | %6.2f | %8.2f | %8.2f |\n", per_press, per_press / base.cp_ms, cpu,
              cpu / base.cp_cpu_ms, per_press / base.cp_ms / STEP_TARGET);
  return per_press / base.cp_ms;
}

}  // namespace

void report_start(const BenchReport& report, const std::string& runner) {
  std::printf("Effects per click as a user meets them: %s\n", runner.c_str());
  std::printf("machine: %s, %u cores; ", processor_name().c_str(), std::thread::hardware_concurrency());
  print_load("at the start");
  std::printf("sound: %u samples, %s; work file %ju bytes\n", report.samples,
              report.maker == VoiceFileMaker::SOX ? "a 440 Hz sine written by SoX" : "a ramp (no sox installed)",
              report.work_file_bytes);
  std::printf("rounds: %d, each: every effect (a run with %d clicks and one without, then cp, dd, true%s), then\n"
              "undo and redo (one effect, and one with %d presses of Ctrl+Z and Ctrl+Y in turns after it); medians\n\n",
              report.rounds, report.clicks, report.with_sox ? ", SoX" : "", report.presses);
  // The runs that follow take long; flushing shows the heading at once even when the output goes
  // to a pipe or file.
  std::fflush(stdout);
}

// Figures and rows are paired by index alone, so both vectors must follow the order of the row
// tables and be no longer than them. The runner's peak memory must be in the report by now, as it
// is printed below.
void report_figures(const BenchReport& report, const Copies& copies, const std::vector<EffectFigures>& effects,
                    const std::vector<StepFigures>& steps) {
  const Baseline base = baseline_of(copies);
  // The headings are spaced by hand to fit the widths in print_effect and SOX_COLUMN; a changed
  // width has to be changed here too.
  std::printf("| effect       |  samples | ms/click |  ÷ cp |  ÷ dd | CPU ms | CPU ÷ cp | SoX's nearest effect         "
              "          | SoX ms | ÷ SoX | ÷ target |\n");
  std::printf("|---|--:|--:|--:|--:|--:|--:|---|--:|--:|--:|\n");
  // Starting from 0 means a ratio below zero, which noise can produce when two runs are
  // subtracted, never shows as the worst.
  double worst_effect = 0;
  for (size_t at = 0; at < effects.size(); ++at)
    worst_effect = std::max(worst_effect, print_effect(effect_rows()[at], effects[at], report, base));
  std::printf("\n| undo and redo after    | ms/press |  ÷ cp | CPU ms | CPU ÷ cp | ÷ target |\n");
  std::printf("|---|--:|--:|--:|--:|--:|\n");
  double worst_step = 0;
  for (size_t at = 0; at < steps.size(); ++at)
    worst_step = std::max(worst_step, print_step(step_rows()[at], steps[at], base));

  std::printf("\nprocess start (true) %.2f ms; cp %.2f ms, dd bs=40000 %.2f ms, each less a process start;"
              " cp's CPU time %.2f ms\n",
              base.start_ms, base.cp_ms, base.dd_ms, base.cp_cpu_ms);
  std::printf("worst effect ÷ cp %.2f (target %.1f: %.2f of it); worst undo or redo ÷ cp %.2f (target %.1f: %.2f)\n",
              worst_effect, EFFECT_TARGET, worst_effect / EFFECT_TARGET, worst_step, STEP_TARGET,
              worst_step / STEP_TARGET);
  std::printf("the runner's peak resident memory: %.1f MB\n", report.runner_peak_kilobytes / 1024.0);
  print_load("at the end");
}
