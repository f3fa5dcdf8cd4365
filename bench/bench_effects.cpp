// Every effect per click as a user meets it: the headless runner loads a
// 16,000,000-sample voice file and clicks the effect k times; the same run
// without the clicks is taken from it, per click = (t_k - t_0) / k. In the
// same rounds, right after each effect: a process `cp` of the work file to
// a new file and `dd bs=40000` of it, each less a process start (`true`),
// and SoX's nearest effect on the same samples (process included). Undo
// and redo per key press likewise, pressed in turns after an effect.
// Medians of interleaved rounds, because the machine is shared: the copies
// are timed all through the run, so their medians meet the load the
// effects met. Nothing passes or fails here: the figures are printed with
// their ratios to the targets (an effect within a copy, undo and redo
// within half of one).
//
// Usage: tonquirl_bench_effects [--quick] [--rounds N] [--clicks K] [--runner PATH]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_effect_rows.h"
#include "bench_processes.h"
#include "bench_report.h"
#include "bench_scripts.h"
#include "bench_sox.h"
#include "bench_voice_file.h"
#include "core/work_files.h"

namespace {

constexpr uint32_t WANTED_SAMPLES = 16000000;
constexpr const char* VOICE_FILE = "GROSS.VOC";
constexpr const char* WORK_COPY = "work.tmp";  // the loaded "daten.tmp": what cp and dd copy
constexpr const char* AFTER_COPY = "after.tmp";
constexpr const char* SCRIPT = "script.txt";
constexpr const char* COPY_TARGET = "copy-target.tmp";

struct Settings {
  int rounds = 9;
  int clicks = 5;
  bool quick = false;
  std::string runner = TONQUIRL_HEADLESS;
};
Settings settings;
uint32_t samples = 0;
long runner_peak_kilobytes = 0;
Copies copies;

[[noreturn]] void give_up(const std::string& why) {
  std::fprintf(stderr, "tonquirl_bench_effects: %s\n", why.c_str());
  std::exit(1);
}

ProcessRun runner_run(const std::string& script) {
  write_text(SCRIPT, script);
  const ProcessRun run = process_run({settings.runner, SCRIPT, VOICE_FILE});
  if (!run.ended_well) give_up("the runner failed on:\n" + script);
  runner_peak_kilobytes = std::max(runner_peak_kilobytes, run.peak_kilobytes);
  return run;
}

double runner_ms(const std::string& script) { return runner_run(script).milliseconds; }

ProcessRun checked_run(const std::vector<std::string>& arguments) {
  const ProcessRun run = process_run(arguments);
  if (!run.ended_well) give_up(arguments[0] + " failed");
  return run;
}

double process_ms(const std::vector<std::string>& arguments) { return checked_run(arguments).milliseconds; }

// The difference of a run with the work and one without, per repetition,
// wall clock and CPU time; `work_first` says which of the two ran first.
struct PerRepetition {
  double ms, cpu_ms;
};

PerRepetition per_repetition(const std::string& with, const std::string& without, bool work_first, int times) {
  const ProcessRun first = runner_run(work_first ? with : without);
  const ProcessRun second = runner_run(work_first ? without : with);
  const double sign = work_first ? 1 : -1;
  return {sign * (first.milliseconds - second.milliseconds) / times,
          sign * (first.cpu_milliseconds - second.cpu_milliseconds) / times};
}

// The plain copies after a row's runs, each to a new file; the target goes
// afterwards, outside the time.
void time_copies() {
  const ProcessRun cp = checked_run({"cp", WORK_COPY, COPY_TARGET});
  copies.cp_ms.push_back(cp.milliseconds);
  copies.cp_cpu_ms.push_back(cp.cpu_milliseconds);
  std::remove(COPY_TARGET);
  copies.dd_ms.push_back(
      process_ms({"dd", std::string("if=") + WORK_COPY, std::string("of=") + COPY_TARGET, "bs=40000", "status=none"}));
  std::remove(COPY_TARGET);
  const ProcessRun start = checked_run({"true"});
  copies.true_ms.push_back(start.milliseconds);
  copies.true_cpu_ms.push_back(start.cpu_milliseconds);
}

std::string repeated(const std::string& lines, int times) {
  std::string all;
  for (int time = 0; time < times; ++time) all += lines;
  return all;
}

std::string clicks_script(const EffectRow& row, int clicks) {
  return row_setup(row) + repeated(row_before_click(row, VOICE_FILE) + script_click(row.control), clicks);
}

std::string without_clicks_script(const EffectRow& row, int clicks) {
  return row_setup(row) + repeated(row_before_click(row, VOICE_FILE), clicks);
}

// A round's two runs in either order, so that a machine that grows busier
// or quieter during a round does not favour one of them.
void time_effect(const EffectRow& row, bool clicks_first, EffectFigures* figures) {
  const std::string without = without_clicks_script(row, settings.clicks);
  const std::string with = clicks_script(row, settings.clicks);
  const PerRepetition click = per_repetition(with, without, clicks_first, settings.clicks);
  figures->per_click_ms.push_back(click.ms);
  figures->per_click_cpu_ms.push_back(click.cpu_ms);
  time_copies();
  if (figures->sox_command.empty()) return;
  sox_output_remove();
  figures->sox_ms.push_back(process_ms(figures->sox_command));
}

// Undo and redo do the same work in opposite directions (a step keeps the
// side it leaves as the command kept the side before), and take a few
// milliseconds: they are timed together, Ctrl+Z and Ctrl+Y in turns after
// one effect, many of them, so that they outweigh the noise of the effect's
// run they are taken from.
int presses() { return 4 * settings.clicks; }

std::string undo_redo_lines() {
  return repeated(script_key("ctrl+z") + script_key("ctrl+y"), presses() / 2);
}

void time_steps(const EffectRow& row, bool backwards, StepFigures* figures) {
  const std::string effect = clicks_script(row, 1);
  const std::string pressed = effect + undo_redo_lines();
  const PerRepetition press = per_repetition(pressed, effect, backwards, presses());
  figures->per_press_ms.push_back(press.ms);
  figures->per_press_cpu_ms.push_back(press.cpu_ms);
  time_copies();
}

// The work file after the script, as the runner's copy line gives it.
void run_and_copy_out(const std::string& script) {
  runner_ms(script + script_copy_work_file(WORK_DATA_FILE, AFTER_COPY));
}

// Before the rounds, and warming the caches for them: one click of each
// effect must change the sound (a refused click would time nothing), and
// undo must bring back the sound as loaded, redo the sound after the effect.
void check_the_clicks() {
  for (const EffectRow& row : effect_rows()) {
    run_and_copy_out(clicks_script(row, 1));
    if (same_bytes(AFTER_COPY, WORK_COPY)) give_up(std::string(row.name) + ": the click changed nothing");
  }
  for (const EffectRow& row : step_rows()) {
    const std::string effect = clicks_script(row, 1);
    run_and_copy_out(effect);
    std::filesystem::rename(AFTER_COPY, "effect.tmp");
    run_and_copy_out(effect + undo_redo_lines());
    if (!same_bytes(AFTER_COPY, "effect.tmp")) give_up(std::string(row.name) + ": redo did not bring it back");
    run_and_copy_out(effect + undo_redo_lines() + script_key("ctrl+z"));
    if (!same_bytes(AFTER_COPY, WORK_COPY)) give_up(std::string(row.name) + ": undo did not bring back the sound");
  }
  std::remove(AFTER_COPY);
  std::remove("effect.tmp");
}

void read_settings(int count, char** arguments) {
  for (int at = 1; at < count; ++at) {
    const std::string option = arguments[at];
    const bool has_value = at + 1 < count;
    if (option == "--quick") {
      settings.quick = true;
      settings.rounds = 3;
      settings.clicks = 2;
    } else if (option == "--rounds" && has_value) {
      settings.rounds = std::max(1, std::atoi(arguments[++at]));
    } else if (option == "--clicks" && has_value) {
      settings.clicks = std::max(1, std::atoi(arguments[++at]));
    } else if (option == "--runner" && has_value) {
      settings.runner = std::filesystem::absolute(arguments[++at]).string();
    } else {
      give_up("usage: tonquirl_bench_effects [--quick] [--rounds N] [--clicks K] [--runner PATH]");
    }
  }
}

// The runner loads the voice file and hands out its work file: its length
// is the sound's, and cp and dd copy it.
void load_once() {
  runner_ms(script_start() + script_copy_work_file(WORK_DATA_FILE, WORK_COPY));
  samples = static_cast<uint32_t>(std::filesystem::file_size(WORK_COPY) - WORK_FILE_OVERHEAD);
}

// The runner's work folders go into the bench's folder too, so that every
// file of the bench is on one file system and goes with it.
std::string enter_scratch_folder() {
  const char* tmpdir = std::getenv("TMPDIR");
  std::string pattern = std::string(tmpdir != nullptr && *tmpdir != 0 ? tmpdir : "/tmp") + "/tonquirl-bench-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) give_up("cannot make a folder for the bench");
  std::filesystem::current_path(pattern);
  setenv("TMPDIR", pattern.c_str(), 1);
  return pattern;
}

}  // namespace

int main(int count, char** arguments) {
  read_settings(count, arguments);
  const std::string previous = std::filesystem::current_path().string();
  const std::string folder = enter_scratch_folder();
  const VoiceFileMaker maker = voice_file_make(VOICE_FILE, WANTED_SAMPLES);
  load_once();
  const bool with_sox = !settings.quick && maker == VoiceFileMaker::SOX && sox_write_raw_input(WORK_COPY, samples);

  BenchReport report{settings.rounds, settings.clicks, presses(), samples, std::filesystem::file_size(WORK_COPY),
                maker, with_sox};
  report_start(report, settings.runner);
  check_the_clicks();
  std::vector<EffectFigures> effects(effect_rows().size());
  std::vector<StepFigures> steps(step_rows().size());
  for (size_t at = 0; at < effects.size(); ++at) {
    effects[at].sox_effect = with_sox ? row_sox_effect(effect_rows()[at], samples) : "";
    if (!effects[at].sox_effect.empty()) effects[at].sox_command = sox_command(effects[at].sox_effect);
  }
  for (int round = 0; round < settings.rounds; ++round) {
    for (size_t at = 0; at < effects.size(); ++at) time_effect(effect_rows()[at], round % 2 == 1, &effects[at]);
    for (size_t at = 0; at < steps.size(); ++at) time_steps(step_rows()[at], round % 2 == 1, &steps[at]);
  }
  report.runner_peak_kilobytes = runner_peak_kilobytes;
  report_figures(report, copies, effects, steps);

  std::filesystem::current_path(previous);
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  return 0;
}
