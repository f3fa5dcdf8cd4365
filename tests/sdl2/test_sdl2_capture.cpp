// The desktop backend's sound in, fed through SDL's disk driver, which reads
// what the capture device hears from a file: the samples arrive as they
// stand there, and silence follows them; without a driver, no device.
#include <gtest/gtest.h>

#include <unistd.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/backend.h"
#include "platform/sdl2/sdl2_audio.h"

namespace {

// Takes what the device hands over until `count` samples have come; fewer
// when that does not happen within a few seconds.
std::vector<float> take(size_t count) {
  std::vector<float> taken;
  float piece[4096];
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (taken.size() < count && std::chrono::steady_clock::now() < deadline) {
    const size_t got = backend_capture_take(piece, sizeof piece / sizeof piece[0]);
    taken.insert(taken.end(), piece, piece + got);
    if (got == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return taken;
}

class DiskCapture : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = std::filesystem::temp_directory_path() / ("tonquirl-sdl2-capture-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
  }
  void TearDown() override {
    backend_shutdown();
    std::filesystem::remove_all(folder);
  }
  std::filesystem::path folder;
};

TEST_F(DiskCapture, HearsTheFileAsItStandsThenSilence) {
  const std::string input = (folder / "heard.raw").string();
  // Mono floats at the rate asked for: the disk driver takes the device's
  // form as asked, so SDL converts nothing.
  std::vector<float> heard(3000);
  for (size_t i = 0; i < heard.size(); ++i) heard[i] = static_cast<float>(i % 200) / 100.0f - 0.995f;
  std::ofstream(input, std::ios::binary).write(reinterpret_cast<const char*>(heard.data()), heard.size() * 4);
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILEIN", input.c_str(), 1);
  setenv("SDL_DISKAUDIODELAY", "1", 1);

  ASSERT_TRUE(backend_capture_start(10989));
  EXPECT_TRUE(sdl2_capture_device_open());
  const std::vector<float> taken = take(heard.size() + 1000);
  backend_capture_stop();
  EXPECT_FALSE(sdl2_capture_device_open());
  ASSERT_GE(taken.size(), heard.size() + 1000);
  EXPECT_EQ(std::vector<float>(taken.begin(), taken.begin() + heard.size()), heard);
  for (size_t i = heard.size(); i < taken.size(); ++i) ASSERT_EQ(taken[i], 0.0f) << "sample " << i;
}

TEST_F(DiskCapture, NoDriverIsNoDevice) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  EXPECT_FALSE(backend_capture_start(8000));
  EXPECT_FALSE(sdl2_capture_device_open());
}

}  // namespace
