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
  int shown = 0;
  for (const char byte : text) shown += (byte & 0xC0) != 0x80;
  std::printf("%s%*s", text.c_str(), std::max(0, width - shown), "");
}

// The process start is taken from each copy as the median of the run's
// `true` processes: a single slow start must not turn into a fast copy.
struct Baseline {
  double start_ms;
  double net(double process_ms) const { return std::max(0.01, process_ms - start_ms); }
};

// The median of each round's figure / the round's own copy.
double paired_ratio(const std::vector<double>& figures, const std::vector<double>& copies, const Baseline& base) {
  std::vector<double> ratios;
  for (size_t round = 0; round < figures.size() && round < copies.size(); ++round)
    ratios.push_back(figures[round] / base.net(copies[round]));
  return median(ratios);
}

double paired_ratio_raw(const std::vector<double>& figures, const std::vector<double>& others) {
  std::vector<double> ratios;
  for (size_t round = 0; round < figures.size() && round < others.size(); ++round)
    ratios.push_back(figures[round] / others[round]);
  return median(ratios);
}

Baseline baseline_of(const std::vector<EffectFigures>& effects, const std::vector<StepFigures>& steps) {
  std::vector<double> starts;
  for (const EffectFigures& figures : effects)
    starts.insert(starts.end(), figures.copies.true_ms.begin(), figures.copies.true_ms.end());
  for (const StepFigures& figures : steps)
    starts.insert(starts.end(), figures.copies.true_ms.begin(), figures.copies.true_ms.end());
  return {median(starts)};
}

std::vector<double> net_all(const std::vector<EffectFigures>& effects, const Baseline& base, bool dd) {
  std::vector<double> all;
  for (const EffectFigures& figures : effects)
    for (const double ms : dd ? figures.copies.dd_ms : figures.copies.cp_ms) all.push_back(base.net(ms));
  return all;
}

double print_effect(const EffectRow& row, const EffectFigures& figures, const Report& report, const Baseline& base) {
  const double per_click = median(figures.per_click_ms);
  const double to_cp = paired_ratio(figures.per_click_ms, figures.copies.cp_ms, base);
  std::printf("| ");
  print_padded(row.name, 12);
  std::printf(" | %8u | %8.1f | %5.2f | %5.2f | ", range_length(row_range(row, report.samples)), per_click, to_cp,
              paired_ratio(figures.per_click_ms, figures.copies.dd_ms, base));
  if (figures.sox_ms.empty()) {
    print_padded(report.with_sox ? "–" : "not timed", SOX_COLUMN);
    std::printf(" | %6s | %5s ", "", "");
  } else {
    print_padded("`" + figures.sox_effect + "`", SOX_COLUMN);
    std::printf(" | %6.0f | %5.3f ", median(figures.sox_ms), paired_ratio_raw(figures.per_click_ms, figures.sox_ms));
  }
  std::printf("| %5.2f |\n", to_cp / EFFECT_TARGET);
  return to_cp;
}

double print_step(const EffectRow& row, const StepFigures& figures, const Baseline& base) {
  const double undo = paired_ratio(figures.undo_ms, figures.copies.cp_ms, base);
  const double redo = paired_ratio(figures.redo_ms, figures.copies.cp_ms, base);
  std::printf("| ");
  print_padded(row.name, 22);
  std::printf(" | %7.1f | %5.2f | %7.1f | %5.2f | %5.2f |\n", median(figures.undo_ms), undo,
              median(figures.redo_ms), redo, std::max(undo, redo) / STEP_TARGET);
  return std::max(undo, redo);
}

}  // namespace

void report_start(const Report& report, const std::string& runner) {
  std::printf("Effects per click as a user meets them: %s\n", runner.c_str());
  std::printf("machine: %s, %u cores; ", processor_name().c_str(), std::thread::hardware_concurrency());
  print_load("at the start");
  std::printf("sound: %u samples, %s; work file %ju bytes\n", report.samples,
              report.maker == VoiceFileMaker::SOX ? "a 440 Hz sine written by SoX" : "a ramp (no sox installed)",
              report.work_file_bytes);
  std::printf("rounds: %d, each: every effect (a run with %d clicks and one without, then cp, dd, true%s), then\n"
              "undo and redo (%d effects, then %d undos, then %d redos); medians\n\n",
              report.rounds, report.clicks, report.with_sox ? ", SoX" : "", report.clicks, report.clicks,
              report.clicks);
  std::fflush(stdout);
}

void report_figures(const Report& report, const std::vector<EffectFigures>& effects,
                    const std::vector<StepFigures>& steps) {
  const Baseline base = baseline_of(effects, steps);
  std::printf("| effect       |  samples | ms/click |  ÷ cp |  ÷ dd | SoX's nearest effect                   | SoX ms "
              "| ÷ SoX | ÷ target |\n");
  std::printf("|---|--:|--:|--:|--:|---|--:|--:|--:|\n");
  double worst_effect = 0;
  for (size_t at = 0; at < effects.size(); ++at)
    worst_effect = std::max(worst_effect, print_effect(effect_rows()[at], effects[at], report, base));
  std::printf("\n| undo and redo of       | ms/undo |  ÷ cp | ms/redo |  ÷ cp | ÷ target |\n");
  std::printf("|---|--:|--:|--:|--:|--:|\n");
  double worst_step = 0;
  for (size_t at = 0; at < steps.size(); ++at)
    worst_step = std::max(worst_step, print_step(step_rows()[at], steps[at], base));

  std::printf("\nprocess start (true) %.2f ms; cp %.1f ms, dd bs=40000 %.1f ms, each less a process start\n",
              base.start_ms, median(net_all(effects, base, false)), median(net_all(effects, base, true)));
  std::printf("worst effect ÷ cp %.2f (target %.1f: %.2f of it); worst undo or redo ÷ cp %.2f (target %.1f: %.2f)\n",
              worst_effect, EFFECT_TARGET, worst_effect / EFFECT_TARGET, worst_step, STEP_TARGET,
              worst_step / STEP_TARGET);
  std::printf("the runner's peak resident memory: %.1f MB\n", report.runner_peak_kilobytes / 1024.0);
  print_load("at the end");
}
