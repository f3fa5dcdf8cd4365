// Headless backend: runs the program without a window, the user replaced by a script.
// Implemented:
//  - `tonquirl-headless SCRIPT`: the whole script parsed at start, errors exit 3
//  - setup lines (card, vga, mouse, audio) applied before the program starts
//  - one mouse line per poll, after the non-mouse lines before it
//  - snap (PNG of the screen, pointer not drawn), copy (a work file from
//    the work folder), played, diskfree (everywhere, or only the work
//    folder's or every other file system's figure)
//  - the end of the script counts as a closed window
//  - audio recorded by pulling a fixed number of samples on every poll
//  - console output to standard output, key waits return at once
// Nothing here reads a clock or starts a thread: a run is repeatable.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/backend.h"
#include "platform/dos.h"
#include "platform/headless/headless.h"
#include "platform/headless/headless_script.h"
#include "platform/os.h"
#include "platform/screen_image.h"

namespace {

struct Runner {
  Script script;
  size_t next_step = 0;
  int64_t idle_polls_done = 0;
  BackendMouse mouse{0, 0, 0, false};
  std::filesystem::path start_folder;
};

Runner runner;
AudioPull audio_pull = nullptr;
std::vector<uint8_t> played;

void load_script(const std::string& text) {
  std::string error;
  Script script;
  if (!script_parse(text, &script, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    std::exit(3);
  }
  runner = Runner{};
  runner.script = std::move(script);
  std::error_code ignored;
  runner.start_folder = std::filesystem::current_path(ignored);
}

// Output files of the script live where the runner was started, wherever the
// program has wandered since.
std::filesystem::path output_path(const std::string& name) {
  std::filesystem::path path(name);
  return path.is_absolute() ? path : runner.start_folder / path;
}

void report(const ScriptStep& step, const std::string& what) {
  std::fprintf(stderr, "script line %d: %s\n", step.line, what.c_str());
}

// A bare name the work folder holds is a work file; anything else is found
// as the program would find it.
std::string program_file(const std::string& name) {
  const std::string& work_folder = os_work_folder();
  if (!work_folder.empty() && name.find_first_of("/\\:") == std::string::npos) {
    std::error_code ignored;
    const std::filesystem::path work_file = std::filesystem::path(work_folder) / name;
    if (std::filesystem::exists(work_file, ignored)) return work_file.string();
  }
  const std::string source = dos_host_path(name.c_str());
  return source.empty() ? name : source;
}

void copy_program_file(const ScriptStep& step) {
  const std::string source = program_file(step.source);
  std::error_code error;
  std::filesystem::copy_file(source, output_path(step.path),
                             std::filesystem::copy_options::overwrite_existing, error);
  if (error) report(step, "cannot copy " + step.source + ": " + error.message());
}

void write_played(const ScriptStep& step) {
  std::ofstream file(output_path(step.path), std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(played.data()), static_cast<std::streamsize>(played.size()));
  if (!file) report(step, "cannot write " + step.path);
}

void run_other_step(const ScriptStep& step) {
  switch (step.action) {
    case SCRIPT_SNAP:
      if (!screen_write_png(output_path(step.path).c_str())) report(step, "cannot write " + step.path);
      break;
    case SCRIPT_COPY:
      copy_program_file(step);
      break;
    case SCRIPT_PLAYED:
      write_played(step);
      break;
    case SCRIPT_DISKFREE:
      dos_set_free_space_override(step.count, static_cast<DosFreeSpacePlace>(step.place));
      break;
    default:
      break;
  }
}

void run_mouse_step(const ScriptStep& step) {
  switch (step.action) {
    case SCRIPT_PRESS:
      runner.mouse.buttons = step.buttons;
      runner.mouse.x = step.x;
      runner.mouse.y = step.y;
      break;
    case SCRIPT_MOVE:
      runner.mouse.x = step.x;
      runner.mouse.y = step.y;
      break;
    case SCRIPT_RELEASE:
      runner.mouse.buttons = 0;
      break;
    case SCRIPT_IDLE:
      if (++runner.idle_polls_done < step.count) return;  // the line stays for the next poll
      runner.idle_polls_done = 0;
      break;
    default:
      break;
  }
  ++runner.next_step;
}

}  // namespace

bool backend_init(int argc, char** argv, BackendSetup* setup) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s SCRIPT\n", argc > 0 ? argv[0] : "tonquirl-headless");
    std::exit(3);
  }
  std::ifstream file(argv[1], std::ios::binary);
  if (!file) {
    std::fprintf(stderr, "cannot read script %s\n", argv[1]);
    std::exit(3);
  }
  std::ostringstream text;
  text << file.rdbuf();
  load_script(text.str());
  *setup = runner.script.setup;
  return true;
}

void backend_shutdown() { audio_pull = nullptr; }

BackendMouse backend_mouse_poll() {
  headless_audio_drain(HEADLESS_SAMPLES_PER_POLL);
  const std::vector<ScriptStep>& steps = runner.script.steps;
  while (runner.next_step < steps.size() && !script_step_is_mouse(steps[runner.next_step])) {
    run_other_step(steps[runner.next_step]);
    ++runner.next_step;
  }
  if (runner.next_step == steps.size()) {
    BackendMouse closed = runner.mouse;
    closed.closed = true;
    return closed;
  }
  run_mouse_step(steps[runner.next_step]);
  return runner.mouse;
}

void backend_wait_key() {}

void backend_screen_changed() {}

bool backend_audio_start(AudioPull pull) {
  audio_pull = pull;
  return true;
}

void backend_audio_stop() { audio_pull = nullptr; }

void backend_console_write(const char* utf8) {
  std::fputs(utf8, stdout);
  std::fflush(stdout);
}

size_t headless_audio_drain(size_t max_samples) {
  size_t drained = 0;
  uint8_t chunk[4096];
  while (audio_pull != nullptr && drained < max_samples) {
    uint32_t rate = 0;
    size_t wanted = std::min(sizeof chunk, max_samples - drained);
    size_t got = audio_pull(chunk, wanted, &rate);
    if (got == 0) break;  // nothing to play for now
    played.insert(played.end(), chunk, chunk + got);
    drained += got;
  }
  return drained;
}

const std::vector<uint8_t>& headless_played() { return played; }

void headless_clear_played() { played.clear(); }

void headless_load_script_text(const char* text) { load_script(text); }

// Nothing is shown without a window; snapshots read the framebuffer.
void backend_present_now() {}
