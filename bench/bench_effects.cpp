// Every effect on a 16,000,000-sample work file, timed in the same run as a
// plain copy of that file through a 40000-byte buffer; prints effect time /
// copy time for each, and how far the process's peak memory rose above its
// start (the sound must stream, never sit in memory).
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "effects/effect_commands.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "platform/mouse.h"
#include "screen/wave_view.h"
#include "shell/editor_state.h"
#include "sound/voc_format.h"

namespace {

constexpr uint32_t SAMPLE_COUNT = 16000000;
constexpr const char* MASTER_FILE = "master.voc";

bool write_master() {
  FILE* file = std::fopen(MASTER_FILE, "wb");
  if (file == nullptr) return false;
  uint8_t head[32] = {'C', 'r', 'e', 'a', 't', 'i', 'v', 'e', ' ', 'V', 'o', 'i', 'c', 'e', ' ', 'F',
                      'i', 'l', 'e', 0x1A, 26, 0, 0x0A, 0x01, 0x29, 0x11, 1, 0, 0, 0, 165, 0};
  const uint32_t block_length = SAMPLE_COUNT + 2;
  head[27] = static_cast<uint8_t>(block_length);
  head[28] = static_cast<uint8_t>(block_length >> 8);
  head[29] = static_cast<uint8_t>(block_length >> 16);
  std::fwrite(head, 1, sizeof head, file);
  std::vector<uint8_t> piece(1 << 16);
  for (uint32_t written = 0; written < SAMPLE_COUNT;) {
    const uint32_t count = std::min<uint32_t>(static_cast<uint32_t>(piece.size()), SAMPLE_COUNT - written);
    for (uint32_t i = 0; i < count; ++i) piece[i] = static_cast<uint8_t>(128 + 100 * ((written + i) % 97) / 97 - 50);
    std::fwrite(piece.data(), 1, count, file);
    written += count;
  }
  std::fputc(0, file);
  return std::fclose(file) == 0;
}

// A fresh work file for each effect, as a load leaves it.
void restore_work_data() {
  std::filesystem::copy_file(MASTER_FILE, WORK_DATA_FILE, std::filesystem::copy_options::overwrite_existing);
  editor.data_length = SAMPLE_COUNT;
  editor.sample_rate = 11000;
  view_reset();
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

struct Effect {
  const char* name;
  void (*command)();
  uint16_t mark2 = 639;  // Langsamer grows its section by a quarter: keep the result describable
  bool replaces = false;  // ends by renaming a scratch file over "daten.tmp"
};

}  // namespace

int main() {
  char pattern[] = "/tmp/tonquirl-bench-XXXXXX";
  if (mkdtemp(pattern) == nullptr) return 1;
  const std::string folder = pattern;
  const std::string previous = std::filesystem::current_path().string();
  std::filesystem::current_path(folder);
  if (!write_master()) return 1;

  gfx_set_adapter_present(true);
  gfx_enter_mode(2);
  editor_state_reset();
  mouse_reset();
  // Every effect with a scope works on the whole data.
  editor.scope_hall = editor.scope_echo = editor.scope_raumklang = 1;
  editor.scope_lauter = editor.scope_leiser = editor.scope_einblenden = editor.scope_ausblenden = 1;
  editor.scope_rueckwaerts = editor.scope_rauschfilter = 1;
  restore_work_data();
  const long start_kilobytes = peak_kilobytes();

  double copy_seconds = 1e30;
  for (int run = 0; run < 3; ++run) copy_seconds = std::min(copy_seconds, seconds_of(plain_copy));
  std::printf("plain 40000-byte copy of %u samples: %.3f s\n", SAMPLE_COUNT, copy_seconds);
  double replace_seconds = 1e30;
  for (int run = 0; run < 3; ++run) {
    copy_and_replace();
    replace_seconds = std::min(replace_seconds, replace_seconds_sample);
  }
  std::printf("the same copy renamed over an existing file: %.3f s\n", replace_seconds);

  const Effect effects[] = {
      {"Hall", hall_whole},          {"Echo", echo_whole},       {"Raumklang", raumklang_whole},
      {"Lauter", louder_command},    {"Leiser", softer_command}, {"Einblenden", fade_in_command},
      {"Ausblenden", fade_out_command}, {"Glätten", flatten_command}, {"Entfernen", cut_command, 639, true},
      {"Langsamer", slower_command, 120, true}, {"Schneller", faster_command, 639, true}, {"Rückwärts", reverse_command, 639, true},
      {"Rauschfilter", noise_filter_command}, {"File Packen", pack_command, 639, true},
  };
  double worst = 0;
  for (const Effect& effect : effects) {
    double seconds = 1e30;
    for (int run = 0; run < 3; ++run) {  // the best of three: the machine is shared
      restore_work_data();
      editor.mark2_x = effect.mark2;
      seconds = std::min(seconds, seconds_of(effect.command));
    }
    const double ratio = seconds / copy_seconds;
    worst = std::max(worst, ratio);
    std::printf("%-14s %.3f s   effect/copy ratio: %.2f", effect.name, seconds, ratio);
    if (effect.replaces) std::printf("   effect/(copy and replace) ratio: %.2f", seconds / replace_seconds);
    std::printf("%s\n", editor.message_code != 0 ? "   (refused)" : "");
    editor.message_code = 0;
  }
  const long risen = peak_kilobytes() - start_kilobytes;
  std::printf("worst effect/copy ratio: %.2f (target 2.0 or less)\n", worst);
  std::printf("peak resident memory above start: %.2f MB (target under 8 MB)\n", risen / 1024.0);

  std::filesystem::current_path(previous);
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  return 0;
}
