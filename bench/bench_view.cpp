// The waveform view reads one byte per point with seeks in between, so its
// cost must not grow with the size of the data: view_reset and the zoom over
// 16,000,000 samples against the same over 1000.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/editor_state.h"
#include "platform/graphics.h"
#include "platform/mouse.h"
#include "platform/os.h"
#include "screen/wave_view.h"
#include "control_support.h"

namespace {

constexpr uint32_t LARGE_COUNT = 16000000;
constexpr uint32_t SMALL_COUNT = 1000;
// A million samples already need one read per point, like sixteen million:
// the ratio against it shows that the size itself costs nothing.
constexpr uint32_t MIDDLE_COUNT = 1000000;

// Filled by main before it registers the benchmarks, which keep pointers to these strings, so they
// have to outlive the runs.
std::string large_folder;
std::string small_folder;
std::string middle_folder;

// A work data file written in pieces: voice file header, one voice block,
// the samples, the terminator.
bool write_work_data(const std::string& folder, uint32_t sample_count) {
  FILE* file = std::fopen((folder + "/daten.tmp").c_str(), "wb");
  if (file == nullptr) return false;
  std::vector<uint8_t> head(32, 0);
  const char signature[] = "Creative Voice File";
  std::copy(signature, signature + 19, head.begin());
  head[19] = 0x1A;
  head[20] = 26;
  // The block length counts the rate byte and the packing byte as well as the samples. For
  // 16000000 samples it is 16000002 = 0xF42402, stored low byte first as 02 24 F4. Three bytes
  // hold at most 16777215, which bounds sample_count.
  uint32_t block_length = sample_count + 2;
  head[26] = 1;
  head[27] = static_cast<uint8_t>(block_length);
  head[28] = static_cast<uint8_t>(block_length >> 8);
  head[29] = static_cast<uint8_t>(block_length >> 16);
  head[30] = 165;
  std::fwrite(head.data(), 1, head.size(), file);
  std::vector<uint8_t> piece(1 << 16);
  for (uint32_t written = 0; written < sample_count;) {
    size_t count = std::min<size_t>(piece.size(), sample_count - written);
    // Counting on from `written` keeps the pattern unbroken across pieces. 13 is odd, so the byte
    // runs through all 256 values before it repeats.
    for (size_t i = 0; i < count; ++i) piece[i] = static_cast<uint8_t>((written + i) * 13);
    std::fwrite(piece.data(), 1, count, file);
    written += static_cast<uint32_t>(count);
  }
  std::fputc(0, file);
  return std::fclose(file) == 0;
}

// Points the process and the editor at one data file. Nothing is loaded here, so the length is set
// by hand and must match the count write_work_data got for this folder. The path has to be
// absolute: from the second call on, the current folder is already a work folder.
void enter_work_folder(const std::string& folder, uint32_t sample_count) {
  if (chdir(folder.c_str()) != 0) std::abort();
  os_work_folder_use(folder);
  editor.sound.data_length = sample_count;
  editor.sound.sample_rate = 11000;
}

// The library may call this several times while it settles the iteration count; the setup then
// repeats but stays outside the timed loop.
void view_reset_over(benchmark::State& state, const std::string* folder, uint32_t count) {
  enter_work_folder(*folder, count);
  for (auto _ : state) show_whole_view();
}

void zoom_over(benchmark::State& state, const std::string* folder, uint32_t count) {
  enter_work_folder(*folder, count);
  for (auto _ : state) {
    // Set again in every pass, so that each zoom starts from the whole range and the same two
    // markers, not from what the pass before left.
    editor.view.view_start = 0;
    editor.view.view_end = count;
    editor.view.bytes_per_pixel = scale_of_view(0, count);
    editor.view.mark1_x = 100;
    editor.view.mark2_x = 500;
    zoom_and_draw();
  }
}

// Keeps the mean real time of every run by name for the ratios.
class TimeKeeper : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    // A later run of the same name replaces the earlier time. The base class call below still
    // prints the usual table.
    for (const Run& run : runs) times[run.benchmark_name()] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> times;
};

// Prints nothing when a time is absent, as when a filter on the command line left that benchmark
// out. 1500 ns against 1000 ns gives 1.50.
void print_ratio(const TimeKeeper& keeper, const std::string& name, const std::string& against) {
  auto large = keeper.times.find(name + "/16M");
  auto other = keeper.times.find(name + "/" + against);
  if (large == keeper.times.end() || other == keeper.times.end() || other->second <= 0) return;
  std::printf("%s 16M/%s ratio: %.2f\n", name.c_str(), against.c_str(), large->second / other->second);
}

}  // namespace

int main(int argc, char** argv) {
  char pattern[] = "/tmp/tonquirl-bench-XXXXXX";
  if (mkdtemp(pattern) == nullptr) return 1;
  const std::string root = pattern;
  const std::string previous = std::filesystem::current_path().string();
  large_folder = root + "/large";
  small_folder = root + "/small";
  middle_folder = root + "/middle";
  std::filesystem::create_directory(middle_folder);
  std::filesystem::create_directory(large_folder);
  std::filesystem::create_directory(small_folder);
  if (!write_work_data(large_folder, LARGE_COUNT) || !write_work_data(small_folder, SMALL_COUNT) ||
      !write_work_data(middle_folder, MIDDLE_COUNT))
    return 1;

  gfx_set_adapter_present(true);
  gfx_enter_mode(2);
  editor_state_reset();
  mouse_reset();

  benchmark::RegisterBenchmark("view_reset/16M", view_reset_over, &large_folder, LARGE_COUNT);
  benchmark::RegisterBenchmark("view_reset/1000", view_reset_over, &small_folder, SMALL_COUNT);
  benchmark::RegisterBenchmark("view_reset/1M", view_reset_over, &middle_folder, MIDDLE_COUNT);
  benchmark::RegisterBenchmark("zoom_to_section/16M", zoom_over, &large_folder, LARGE_COUNT);
  benchmark::RegisterBenchmark("zoom_to_section/1M", zoom_over, &middle_folder, MIDDLE_COUNT);
  benchmark::RegisterBenchmark("zoom_to_section/1000", zoom_over, &small_folder, SMALL_COUNT);

  benchmark::Initialize(&argc, argv);
  TimeKeeper keeper;
  benchmark::RunSpecifiedBenchmarks(&keeper);
  benchmark::Shutdown();
  for (const char* name : {"view_reset", "zoom_to_section"}) {
    print_ratio(keeper, name, "1000");
    print_ratio(keeper, name, "1M");
  }

  // The last benchmark left the current folder inside root, so step out before removing it. With
  // the error code overload a failed removal neither throws nor changes the exit status.
  std::filesystem::current_path(previous);
  std::error_code ignored;
  std::filesystem::remove_all(root, ignored);
  return 0;
}
