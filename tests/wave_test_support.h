// Shared by the waveform view and marker tests: a fresh screen, a fresh
// editor state and a scratch folder to hold "daten.tmp".
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/editor_state.h"
#include "platform/graphics.h"
#include "platform/mouse.h"
#include "screen/fields.h"
#include "test_support.h"

namespace wave_test {

// Sample values that never repeat in neighbouring bytes and stay off the
// centre line, so each point of the curve is told apart.
inline std::vector<uint8_t> wave_samples(size_t count) {
  std::vector<uint8_t> samples(count);
  for (size_t i = 0; i < count; ++i) samples[i] = static_cast<uint8_t>(10 + (i * 37) % 230);
  return samples;
}

class WaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = std::make_unique<ScratchFolder>();
    gfx_set_adapter_present(true);
    gfx_enter_mode(2);
    editor_state_reset();
    mouse_reset();
    mouse_show();
  }
  void TearDown() override {
    // Every hide of the view is matched by a show.
    EXPECT_TRUE(mouse_visible());
    folder.reset();
  }

  // "daten.tmp" as the work files hold it: header, voice block head,
  // samples, terminator; data_length and the rate follow.
  void load_work_data(const std::vector<uint8_t>& samples, int32_t rate = 11000) {
    write_file("daten.tmp", voc_file({voc_voice_block(samples, 165)}));
    editor.sound.data_length = static_cast<uint32_t>(samples.size());
    editor.sound.sample_rate = rate;
  }

  std::unique_ptr<ScratchFolder> folder;
};

inline std::vector<uint8_t> screen_copy() {
  return std::vector<uint8_t>(gfx_framebuffer(), gfx_framebuffer() + SCREEN_WIDTH * SCREEN_HEIGHT);
}

// True when the field already shows exactly this text: drawing it again
// changes no pixel.
inline bool field_shows(const ValueField& field, const char* text) {
  std::vector<uint8_t> before = screen_copy();
  field_redraw(field, text);
  return screen_copy() == before;
}

// The first column of row y whose pixel differs from the expected colour
// of the three section rows, or -1.
inline int section_line_fault(uint16_t mark1, uint16_t mark2) {
  for (int y = 261; y <= 263; ++y)
    for (int x = 0; x < SCREEN_WIDTH; ++x) {
      int expected = (x >= mark1 && x <= mark2) ? COLOUR_GREEN : COLOUR_BLACK;
      if (gfx_pixel(x, y) != expected) return x;
    }
  return -1;
}

inline int red_pixels_in_column(int x) {
  int count = 0;
  for (int y = 0; y <= 255; ++y) count += gfx_pixel(x, y) == COLOUR_RED;
  return count;
}

}  // namespace wave_test
