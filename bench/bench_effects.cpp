// Every effect on a 16,000,000-sample work file, timed in the same run as a
// plain copy of that file through a 40000-byte buffer; prints effect time /
// copy time for each (with the history keeping the sound before it, as it
// always does), our time / the time of SoX's nearest effect on the same
// samples where sox is installed, the time of undoing and redoing each
// effect / copy time, and how far the process's peak memory rose above its
// start (the sound must stream, never sit in memory).
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_sox.h"
#include "core/editor_state.h"
#include "core/history.h"
#include "core/work_files.h"
#include "effects/delay.h"
#include "effects/effect_commands.h"
#include "effects/volume.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "platform/mouse.h"
#include "platform/os.h"
#include "screen/wave_view.h"
#include "shell/startup.h"
#include "formats/voc_format.h"
#include "control_support.h"

namespace {

constexpr uint32_t WANTED_SAMPLES = 16000000;
constexpr const char* MASTER_FILE = "master.voc";
constexpr const char* SOX_VOICE_FILE = "sox.voc";
// Our runs are cheap, so take the best of more of them: the machine is shared.
constexpr int OUR_RUNS = 5;

uint32_t sample_count = WANTED_SAMPLES;
int32_t sample_rate = 11000;

bool write_master() {
  FILE* file = std::fopen(MASTER_FILE, "wb");
  if (file == nullptr) return false;
  uint8_t head[32] = {'C', 'r', 'e', 'a', 't', 'i', 'v', 'e', ' ', 'V', 'o', 'i', 'c', 'e', ' ', 'F',
                      'i', 'l', 'e', 0x1A, 26, 0, 0x0A, 0x01, 0x29, 0x11, 1, 0, 0, 0, 165, 0};
  const uint32_t block_length = WANTED_SAMPLES + 2;
  head[27] = static_cast<uint8_t>(block_length);
  head[28] = static_cast<uint8_t>(block_length >> 8);
  head[29] = static_cast<uint8_t>(block_length >> 16);
  std::fwrite(head, 1, sizeof head, file);
  std::vector<uint8_t> piece(1 << 16);
  for (uint32_t written = 0; written < WANTED_SAMPLES;) {
    const uint32_t count = std::min<uint32_t>(static_cast<uint32_t>(piece.size()), WANTED_SAMPLES - written);
    for (uint32_t i = 0; i < count; ++i) piece[i] = static_cast<uint8_t>(128 + 100 * ((written + i) % 97) / 97 - 50);
    std::fwrite(piece.data(), 1, count, file);
    written += count;
  }
  std::fputc(0, file);
  sample_count = WANTED_SAMPLES;
  sample_rate = 11000;
  return std::fclose(file) == 0;
}

// SoX's file goes through the editor's own load, whatever blocks and header
// SoX chose to write, and the resulting work file becomes the master.
bool load_master_from_sox() {
  if (!sox_make_voice_file(SOX_VOICE_FILE, WANTED_SAMPLES)) return false;
  std::snprintf(editor.sound.file_path, sizeof editor.sound.file_path, "%s", SOX_VOICE_FILE);
  std::snprintf(editor.sound.host_path, sizeof editor.sound.host_path, "%s", SOX_VOICE_FILE);
  uint64_t counted = 0;
  const bool loaded = voc_check_counting(&counted) == VOC_OK && counted >= WANTED_SAMPLES && work_split() &&
                      std::rename(WORK_DATA_FILE, MASTER_FILE) == 0;
  std::remove(SOX_VOICE_FILE);
  if (!loaded) return false;
  sample_count = editor.sound.data_length;
  sample_rate = editor.sound.sample_rate;
  return true;
}

// A fresh work file for each effect, as a load leaves it: with no history.
void restore_work_data() {
  history_clear();
  std::filesystem::copy_file(MASTER_FILE, WORK_DATA_FILE, std::filesystem::copy_options::overwrite_existing);
  editor.sound.data_length = sample_count;
  editor.sound.sample_rate = sample_rate;
  show_whole_view();
}

double seconds_of(void (*work)()) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double replace_seconds_sample = 0;

void plain_copy() {
  std::vector<uint8_t> buffer(COPY_BUFFER_SIZE);
  DosFile* source = dos_open(MASTER_FILE, "rb");
  DosFile* destination = dos_open("copy.tmp", "wb");
  size_t got;
  while ((got = dos_read(source, buffer.data(), COPY_PIECE)) > 0) dos_write(destination, buffer.data(), got);
  dos_close(source);
  dos_close(destination);
}

// A scratch rewrite ends by renaming its new file over "daten.tmp", and the
// system then releases the replaced file's pages: a cost the plain copy
// never pays. This baseline pays it too.
void copy_and_replace() {
  std::filesystem::copy_file(MASTER_FILE, "target.tmp", std::filesystem::copy_options::overwrite_existing);
  const auto start = std::chrono::steady_clock::now();
  plain_copy();
  std::rename("copy.tmp", "target.tmp");
  replace_seconds_sample = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

long peak_kilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// printf pads by bytes; the names hold umlauts.
void print_padded(const char* name, int width) {
  int shown = 0;
  for (const char* byte = name; *byte != 0; ++byte) shown += (*byte & 0xC0) != 0x80;
  std::printf("%s%*s", name, std::max(0, width - shown), "");
}

struct Effect {
  const char* name;
  void (*command)();
  uint16_t mark1;
  uint16_t mark2;
  bool replaces;  // ends by renaming a scratch file over "daten.tmp"
  // SoX's nearest effect, asked once the markers stand; none where SoX has none.
  std::string (*sox_arguments)();
};

std::string no_sox_effect() { return ""; }

// Langsamer grows its section by a quarter: ending it at column 120 keeps
// the result describable by the 24-bit length field. Entfernen takes out the
// middle half, so that both sides of the cut are copied.
const Effect EFFECTS[] = {
    {"Hall", [] { run_scoped(CONTROL_HALL, SCOPE_WHOLE); }, 0, 639, false, [] { return sox_echo(HALL_DELAY); }},
    {"Echo", [] { run_scoped(CONTROL_ECHO, SCOPE_WHOLE); }, 0, 639, false, [] { return sox_echo(ECHO_DELAY); }},
    {"Raumklang", [] { run_scoped(CONTROL_RAUMKLANG, SCOPE_WHOLE); }, 0, 639, false, [] { return sox_echo(RAUMKLANG_DELAY); }},
    {"Lauter", [] { control_click(CONTROL_LOUDER); }, 0, 639, false, [] { return std::string("vol 1.25"); }},
    {"Leiser", [] { control_click(CONTROL_SOFTER); }, 0, 639, false, [] { return std::string("vol 0.75"); }},
    {"Einblenden", [] { control_click(CONTROL_FADE_IN); }, 0, 639, false, [] { return sox_fade_in(fade_in_range({.scope = SCOPE_WHOLE})); }},
    {"Ausblenden", [] { control_click(CONTROL_FADE_OUT); }, 0, 639, false, [] { return sox_fade_out(fade_out_range({.scope = SCOPE_WHOLE}), sample_count); }},
    {"Glätten", [] { control_click(CONTROL_FLATTEN); }, 0, 639, false, no_sox_effect},
    {"Entfernen", [] { control_click(CONTROL_CUT); }, 160, 480, true, [] { return sox_cut(section_range()); }},
    // Every fourth sample twice: a quarter longer; every fifth left out: a fifth shorter.
    {"Langsamer", [] { control_click(CONTROL_SLOWER); }, 0, 120, true, [] { return sox_on_range(section_range(), "speed 0.8"); }},
    {"Schneller", [] { control_click(CONTROL_FASTER); }, 0, 639, true, [] { return sox_on_range(section_range(), "speed 1.25"); }},
    {"Rückwärts", [] { control_click(CONTROL_REVERSE); }, 0, 639, true, [] { return std::string("reverse"); }},
    {"Rauschfilter", [] { control_click(CONTROL_NOISE_FILTER); }, 0, 639, false, no_sox_effect},
    {"File Packen", [] { control_click(CONTROL_PACK); }, 0, 639, true, no_sox_effect},
};

void place_markers(const Effect& effect) {
  editor.view.mark1_x = effect.mark1;
  editor.view.mark2_x = effect.mark2;
}

struct StepTimes {
  double undo = 1e30;
  double redo = 1e30;
};

// Undo, then redo, each right after the effect on a fresh work file.
StepTimes step_times(const Effect& effect) {
  StepTimes times;
  for (int run = 0; run < OUR_RUNS; ++run) {
    restore_work_data();
    place_markers(effect);
    effect.command();
    times.undo = std::min(times.undo, seconds_of([] { control_click(CONTROL_UNDO); }));
    times.redo = std::min(times.redo, seconds_of([] { control_click(CONTROL_REDO); }));
  }
  return times;
}

// Lauter on the first third of the data keeps the bytes it rewrites, not
// the whole file: its undo copies them twice (the sound after it is kept
// for redo first).
const Effect SECTION_LOUDER{"Lauter 1/3", [] {
                              editor.panel.scope[CONTROL_LOUDER] = SCOPE_SECTION;
                              control_click(CONTROL_LOUDER);
                              editor.panel.scope[CONTROL_LOUDER] = SCOPE_WHOLE;
                            },
                            0, 213, false, no_sox_effect};

void time_undo_and_redo(double copy_seconds) {
  std::printf("\n%-14s %8s %10s %8s %10s\n", "undo of", "undo", "undo/copy", "redo", "redo/copy");
  double worst = 0;
  const auto row = [&](const Effect& effect) {
    const StepTimes times = step_times(effect);
    worst = std::max({worst, times.undo / copy_seconds, times.redo / copy_seconds});
    print_padded(effect.name, 14);
    std::printf(" %6.3f s %10.2f %6.3f s %10.2f%s\n", times.undo, times.undo / copy_seconds, times.redo,
                times.redo / copy_seconds, editor.report.message_code != 0 ? "   (failed)" : "");
    editor.report.message_code = 0;
  };
  for (const Effect& effect : EFFECTS) row(effect);
  row(SECTION_LOUDER);
  std::printf("worst undo or redo / copy ratio: %.2f (target 1.5 or less)\n", worst);
}

}  // namespace

int main() {
  editor_hooks_install();
  char pattern[] = "/tmp/tonquirl-bench-XXXXXX";
  if (mkdtemp(pattern) == nullptr) return 1;
  const std::string folder = pattern;
  const std::string previous = std::filesystem::current_path().string();
  std::filesystem::current_path(folder);
  os_work_folder_use(folder);

  gfx_set_adapter_present(true);
  gfx_enter_mode(2);
  editor_state_reset();
  mouse_reset();
  const bool with_sox = sox_installed() && load_master_from_sox();
  if (with_sox) {
    std::printf("work file: a %u-sample sine written by SoX, loaded through the editor's own load\n", sample_count);
  } else {
    std::printf("%s: the bench writes its own %u-sample work file and times no SoX effect\n",
                sox_installed() ? "SoX could not make the voice file" : "sox is not installed", WANTED_SAMPLES);
    if (!write_master()) return 1;
  }
  const bool sox_ready = with_sox && sox_write_raw_input(MASTER_FILE, sample_count);

  // Every effect with a scope works on the whole data.
  editor.panel.scope[CONTROL_HALL] = editor.panel.scope[CONTROL_ECHO] = editor.panel.scope[CONTROL_RAUMKLANG] = SCOPE_WHOLE;
  editor.panel.scope[CONTROL_LOUDER] = editor.panel.scope[CONTROL_SOFTER] = editor.panel.scope[CONTROL_FADE_IN] = editor.panel.scope[CONTROL_FADE_OUT] = SCOPE_WHOLE;
  editor.panel.scope[CONTROL_REVERSE] = editor.panel.scope[CONTROL_NOISE_FILTER] = SCOPE_WHOLE;
  restore_work_data();
  const long start_kilobytes = peak_kilobytes();

  double copy_seconds = 1e30;
  for (int run = 0; run < OUR_RUNS; ++run) copy_seconds = std::min(copy_seconds, seconds_of(plain_copy));
  std::printf("plain 40000-byte copy of %u samples: %.3f s\n", sample_count, copy_seconds);
  double replace_seconds = 1e30;
  for (int run = 0; run < OUR_RUNS; ++run) {
    copy_and_replace();
    replace_seconds = std::min(replace_seconds, replace_seconds_sample);
  }
  std::printf("the same copy renamed over an existing file: %.3f s\n", replace_seconds);
  std::printf("our times: best of %d runs, each on a fresh work file\n", OUR_RUNS);
  if (sox_ready)
    std::printf("SoX times: wall clock around the whole sox command, process start included, raw unsigned 8-bit\n"
                "in and out, best of 3\n");
  std::printf("\n%-14s %8s %11s %19s %8s %10s\n", "effect", "ours", "effect/copy", "effect/(copy+repl.)", "SoX",
              "ours/SoX");

  double worst = 0;
  for (const Effect& effect : EFFECTS) {
    double seconds = 1e30;
    for (int run = 0; run < OUR_RUNS; ++run) {
      restore_work_data();
      place_markers(effect);
      seconds = std::min(seconds, seconds_of(effect.command));
    }
    const bool refused = editor.report.message_code != 0;
    editor.report.message_code = 0;
    const double ratio = seconds / copy_seconds;
    worst = std::max(worst, ratio);
    print_padded(effect.name, 14);
    std::printf(" %6.3f s %11.2f", seconds, ratio);
    if (effect.replaces) std::printf(" %19.2f", seconds / replace_seconds);
    else std::printf(" %19s", "");

    restore_work_data();
    place_markers(effect);
    const std::string arguments = effect.sox_arguments();
    const double sox = sox_ready && !arguments.empty() ? sox_seconds(arguments) : -1;
    if (sox > 0) std::printf(" %6.3f s %10.3f   sox %s", sox, seconds / sox, arguments.c_str());
    else if (sox_ready && !arguments.empty()) std::printf("   sox failed: %s", arguments.c_str());
    std::printf("%s\n", refused ? "   (refused)" : "");
  }
  std::printf("\nworst effect/copy ratio: %.2f (target 2.0 or less)\n", worst);
  time_undo_and_redo(copy_seconds);
  const long risen = peak_kilobytes() - start_kilobytes;
  std::printf("peak resident memory above start: %.2f MB (target under 8 MB)\n", risen / 1024.0);

  std::filesystem::current_path(previous);
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  return 0;
}
