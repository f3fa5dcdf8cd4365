// The desktop backend's audio out, heard through SDL's disk driver, which
// writes what the device plays into a file: every sample of a sound gets
// there, the first ones too, and the device closes once the sound has
// played out. What the file holds, silence aside, does not depend on how
// fast it is written.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/backend.h"
#include "platform/sdl2/sdl2_audio.h"

namespace {

// The rate the device is opened at: the pull's samples reach it unresampled,
// only turned from unsigned 8 bits into signed 16.
constexpr uint32_t DEVICE_RATE = 44100;

std::vector<uint8_t> sound;
size_t next_sample = 0;

size_t pull_sound(uint8_t* out, size_t capacity, uint32_t* rate) {
  *rate = DEVICE_RATE;
  size_t count = std::min(capacity, sound.size() - next_sample);
  std::copy_n(sound.begin() + static_cast<std::ptrdiff_t>(next_sample), count, out);
  next_sample += count;
  return count;
}

// Never 128, the unsigned zero line, so that no sample of it is silence.
std::vector<uint8_t> loud_ramp(size_t count) {
  std::vector<uint8_t> samples(count);
  for (size_t i = 0; i < count; ++i) samples[i] = static_cast<uint8_t>(129 + i % 255);
  return samples;
}

std::vector<int16_t> read_device_output(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::vector<int16_t> frames(bytes.size() / 2);
  std::memcpy(frames.data(), bytes.data(), frames.size() * 2);
  return frames;
}

// Polls as the program does while idle until the device is closed; false if
// that never happens.
bool wait_for_close() {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (sdl2_audio_device_open()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    sdl2_audio_close_when_done();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

class DiskAudio : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = std::filesystem::temp_directory_path() / ("tonquirl-sdl2-audio-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    output = (folder / "device.raw").string();
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "1", 1);  // a millisecond a buffer instead of its length
  }
  void TearDown() override {
    backend_shutdown();
    std::filesystem::remove_all(folder);
  }
  std::filesystem::path folder;
  std::string output;
};

TEST_F(DiskAudio, EverySampleIsPlayedFromTheFirstAndTheDeviceClosesAfterwards) {
  for (size_t length : {size_t{1}, size_t{1000}, size_t{3 * 44100 / 2}}) {
    for (int play = 1; play <= 2; ++play) {
      SCOPED_TRACE(testing::Message() << length << " samples, play " << play);
      sound = loud_ramp(length);
      next_sample = 0;
      ASSERT_TRUE(backend_audio_start(pull_sound));
      ASSERT_TRUE(sdl2_audio_device_open());
      ASSERT_TRUE(wait_for_close()) << "the device stayed open after the sound";

      // The device's file is written anew at every open. SDL's device
      // thread may write silence before the first pull, as long as it waits
      // to be started; the sound follows it whole.
      const std::vector<int16_t> frames = read_device_output(output);
      size_t first = 0;
      while (first < frames.size() && frames[first] == 0) ++first;
      ASSERT_GE(frames.size() - first, length);
      for (size_t i = 0; i < length; ++i) {
        const int16_t frame = frames[first + i];
        if (frame == 0 || std::lround(frame / 256.0) + 128 != sound[i]) {
          ADD_FAILURE() << "frame " << first + i << " is " << frame << ", sample " << i << " " << int(sound[i]);
          break;
        }
      }
      size_t trailing_sound = 0;
      for (size_t i = first + length; i < frames.size(); ++i) trailing_sound += frames[i] != 0;
      EXPECT_EQ(trailing_sound, 0u) << "after the sound only silence";
    }
  }
}

// A stop closes at once, whatever is still to play.
TEST_F(DiskAudio, StopClosesTheDeviceAtOnce) {
  sound = loud_ramp(10 * 44100);
  next_sample = 0;
  ASSERT_TRUE(backend_audio_start(pull_sound));
  backend_audio_stop();
  EXPECT_FALSE(sdl2_audio_device_open());
  EXPECT_LT(next_sample, sound.size());
}

struct ProbeCase {
  const char* driver;
  bool opens;
};

TEST(AudioProbe, TellsWhetherADeviceOpens) {
  const std::vector<ProbeCase> cases = {{"no-such-driver", false}, {"dummy", true}};
  for (const ProbeCase& item : cases) {
    SCOPED_TRACE(item.driver);
    setenv("SDL_AUDIODRIVER", item.driver, 1);
    EXPECT_EQ(sdl2_audio_probe(), item.opens);
    EXPECT_FALSE(sdl2_audio_device_open());
    backend_shutdown();
  }
}

}  // namespace
