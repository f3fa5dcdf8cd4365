// Headless backend: runs the program without a window, the user replaced by a script.
// Implemented:
//  - `tonquirl-headless SCRIPT [ARGS...]`: the whole script parsed at
//    start, errors exit 3; the ARGS are the program's
//  - setup lines (card, vga, mouse, audio, started, microphone, lang)
//    applied before the program starts
//  - one mouse, key, drop or wheel line per poll, after the other lines
//    before it
//  - snap (PNG of the screen, pointer not drawn), copy (a work file from
//    the work folder), played, diskfree (everywhere, or only the work
//    folder's or every other file system's figure); a snap, copy or played
//    that cannot be carried out ends the run with exit code 3, as a bad
//    line does, so that no test mistakes a broken script for a clean end
//  - a `close` line closes the window as a user does, once; the end of the
//    script ends the program at once, at every later poll
//  - audio recorded by pulling a fixed number of samples on every poll; the
//    microphone hears as many at every poll (headless_capture.cpp)
//  - console output to standard output, key waits return at once
// Nothing here reads a clock or starts a thread: a run is repeatable.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/backend.h"
#include "platform/dos.h"
#include "platform/headless/headless.h"
#include "platform/headless/headless_script.h"
#include "platform/input.h"
#include "platform/os.h"
#include "platform/screen_image.h"

namespace {

struct Runner {
  Script script;
  size_t next_step = 0;
  int64_t idle_polls_done = 0;
  BackendMouse mouse{0, 0, 0, BACKEND_OPEN};
  std::filesystem::path start_folder;
};

Runner runner;
AudioPull audio_pull = nullptr;
std::vector<uint8_t> played;

std::filesystem::path output_path(const std::string& name);

void load_script(const std::string& text) {
  std::string error;
  Script script;
  if (!script_parse(text, &script, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    std::exit(3);
  }
  runner = Runner{};
  input_clear();  // a new script is a new user, who has typed nothing yet
  runner.script = std::move(script);
  std::error_code ignored;
  runner.start_folder = std::filesystem::current_path(ignored);
  const std::string& heard = runner.script.microphone_file;
  headless_microphone_use(runner.script.microphone_present, heard.empty() ? heard : output_path(heard).string(),
                          runner.script.microphone_line);
}

// Output files of the script live where the runner was started, wherever the
// program has wandered since.
std::filesystem::path output_path(const std::string& name) {
  std::filesystem::path path(name);
  return path.is_absolute() ? path : runner.start_folder / path;
}

// The work folder goes with the exit (os.h).
[[noreturn]] void step_failed(const ScriptStep& step, const std::string& what) {
  std::fprintf(stderr, "script line %d: %s\n", step.line, what.c_str());
  std::exit(3);
}

// A bare name the work folder holds is a work file, read through the work
// folder's descriptor as the program reads it; anything else is found as
// the program would find it.
std::string program_file(const std::string& name) {
  const std::string& work_folder = os_work_folder();
  if (!work_folder.empty() && name.find_first_of("/\\:") == std::string::npos) {
    const std::string work_file = (std::filesystem::path(work_folder) / name).string();
    if (dos_exists(work_file.c_str())) return work_file;
  }
  const std::string source = dos_host_path(name.c_str());
  return source.empty() ? name : source;
}

// An output file made or emptied, without waiting on a FIFO that nobody
// reads; nullptr with errno set when it cannot be opened.
FILE* output_open(const std::filesystem::path& path) {
  const int descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0666);
  if (descriptor < 0) return nullptr;
  fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
  FILE* file = fdopen(descriptor, "wb");
  if (file == nullptr) close(descriptor);
  return file;
}

// Whether everything written reached the file: a device that takes no
// bytes (/dev/full) or a full disk shows only here.
bool output_close(FILE* file, bool written) {
  const int error = written ? 0 : errno;
  const bool closed = std::fclose(file) == 0;
  if (error != 0) errno = error;
  return written && closed;
}

// Which side failed is worth telling: a missing work file is the
// program's doing, a destination that cannot be written the script's.
void copy_program_file(const ScriptStep& step) {
  DosFile* source = dos_open(program_file(step.source).c_str(), "rb");
  if (source == nullptr) step_failed(step, "cannot read " + step.source);
  const std::filesystem::path destination = output_path(step.path);
  FILE* copy = output_open(destination);
  bool written = copy != nullptr;
  char piece[65536];
  size_t got = 0;
  while (written && (got = dos_read(source, piece, sizeof piece)) > 0)
    written = std::fwrite(piece, 1, got, copy) == got;
  written = written && dos_ok(source);
  dos_close(source);
  if (copy == nullptr || !output_close(copy, written))
    step_failed(step, "cannot copy " + step.source + " to " + destination.string() + ": " + std::strerror(errno));
}

void write_played(const ScriptStep& step) {
  FILE* file = output_open(output_path(step.path));
  const bool written =
      file != nullptr && (played.empty() || std::fwrite(played.data(), 1, played.size(), file) == played.size());
  if (file == nullptr || !output_close(file, written))
    step_failed(step, "cannot write " + output_path(step.path).string() + ": " + std::strerror(errno));
}

void run_other_step(const ScriptStep& step) {
  switch (step.action) {
    case SCRIPT_SNAP:
      if (!screen_write_png(output_path(step.path).c_str()))
        step_failed(step, "cannot write " + output_path(step.path).string());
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

void run_polled_step(const ScriptStep& step) {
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
    case SCRIPT_KEY:
      input_push_key(step.stroke);
      break;
    case SCRIPT_WHEEL:
      // The wheel turns where the pointer is.
      runner.mouse.x = step.x;
      runner.mouse.y = step.y;
      input_push_wheel({step.x, step.y, static_cast<int>(step.count), step.sideways, step.stroke.modifiers});
      break;
    case SCRIPT_DROP:
      // A desktop hands over absolute paths; the script's are its own folder's.
      input_push_drop(std::filesystem::absolute(output_path(step.path)).lexically_normal().string());
      break;
    case SCRIPT_CLOSE: runner.mouse.close = BACKEND_CLOSE_ASKED; break;
    default:
      break;
  }
  ++runner.next_step;
}

// A folder opens as a stream that reads nothing, and would run as an empty
// script that ends at once with exit code 0.
bool readable_file(const char* path) {
  struct stat status;
  return stat(path, &status) == 0 && S_ISREG(status.st_mode) && access(path, R_OK) == 0;
}

}  // namespace

int backend_program_arguments_start(int argc) { return argc < 2 ? argc : 2; }

bool backend_init(int argc, char** argv, BackendSetup* setup) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s SCRIPT [ARGS...]\n", argc > 0 ? argv[0] : "tonquirl-headless");
    std::exit(3);
  }
  std::ifstream file(argv[1], std::ios::binary);
  if (!readable_file(argv[1]) || !file) {
    std::fprintf(stderr, "cannot read script %s: not a readable file\n", argv[1]);
    std::exit(3);
  }
  std::ostringstream text;
  text << file.rdbuf();
  load_script(text.str());
  *setup = runner.script.setup;
  return true;
}

void backend_shutdown() {
  audio_pull = nullptr;
  backend_capture_stop();
}

BackendMouse backend_mouse_poll() {
  headless_audio_drain(HEADLESS_SAMPLES_PER_POLL);
  headless_capture_feed(HEADLESS_SAMPLES_PER_POLL);
  const std::vector<ScriptStep>& steps = runner.script.steps;
  while (runner.next_step < steps.size() && !script_step_takes_poll(steps[runner.next_step])) {
    run_other_step(steps[runner.next_step]);
    ++runner.next_step;
  }
  if (runner.next_step == steps.size()) {
    BackendMouse ended = runner.mouse;
    ended.close = BACKEND_ENDED;
    return ended;
  }
  run_polled_step(steps[runner.next_step]);
  const BackendMouse polled = runner.mouse;
  runner.mouse.close = BACKEND_OPEN;  // a close is told once
  return polled;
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
