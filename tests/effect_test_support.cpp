/*
 * Prepares known work files and editor state for effect tests, then checks what an effect left
 * behind. The fixture resets the shared editor state, screen and mouse before each test;
 * load_work_data then supplies a sound, which growing, selecting and the low-space setup build on.
 * The checks compare the file on disk with the editor's data_length, so a test that changes one
 * has to keep the other in step.
 */
#include "effect_test_support.h"

#include <cmath>
#include <optional>

#include "card/card_detect.h"
#include "card/voice_driver.h"
#include "control_support.h"
#include "core/editor_state.h"
#include "core/history.h"
#include "core/time_constants.h"
#include "core/view.h"
#include "core/work_files.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "platform/mouse.h"
#include "platform/portbus.h"
#include "platform/sound_card.h"
#include "screen/wave_view.h"

void WorkDataTest::SetUp() {
  editor_state_reset();
  gfx_set_adapter_present(true);
  gfx_enter_mode(2);
  mouse_reset();
  mouse_show();
  dos_set_free_space_override(-1);
  dos_fail_writes_after(-1);
}

// Both overrides outlive a test object, so they go back to -1 here as well and one test's setting
// cannot reach the next.
void WorkDataTest::TearDown() {
  dos_set_free_space_override(-1);
  dos_fail_writes_after(-1);
}

void load_work_data(const std::vector<uint8_t>& samples, uint8_t time_constant) {
  history_clear();  // a sound of its own, as the first load leaves it
  std::vector<uint8_t> file = voc_file({voc_voice_block(samples, time_constant)});
  write_file(WORK_DATA_FILE, file);
  write_file(WORK_HEADER_FILE, voc_header());
  editor.sound.data_length = static_cast<uint32_t>(samples.size());
  editor.sound.sample_rate = rate_from_tc(time_constant);
  editor.sound.time_constant = time_constant;
  history_mark_saved();
  // Comes last because the view spans data_length samples and is drawn from the work data.
  show_whole_view();
}

void install_card_and_driver() {
  bus_reset();
  sound_card_install(0x220, 5, true);
  card_port = 0x220;
  card_irq = 5;
  ASSERT_EQ(voice_init(16), 0);
}

void grow_work_data(uint32_t length) {
  // A failed ASSERT leaves only this helper; the calling test runs on unless it checks for the
  // failure itself.
  ASSERT_TRUE(dos_set_length(WORK_DATA_FILE, static_cast<int64_t>(length) + WORK_FILE_OVERHEAD));
  const std::optional<uint32_t> refreshed = refresh_length_field(WORK_DATA_FILE);
  ASSERT_TRUE(refreshed);
  editor.sound.data_length = *refreshed;
}

void leave_the_history_no_room() {
  const int64_t file_length = static_cast<int64_t>(editor.sound.data_length) + WORK_FILE_OVERHEAD;
  // Computed from the current data_length, so call it after the sound has been loaded or grown.
  dos_set_free_space_override(2 * file_length + 8000);
}

std::vector<uint8_t> work_samples() {
  std::vector<uint8_t> file = read_file(WORK_DATA_FILE);
  // The fixed parts take 33 bytes: 26 of header, 6 of block head and 1 terminator. Samples
  // therefore start at offset 32.
  if (file.size() < 33) return {};
  return std::vector<uint8_t>(file.begin() + 32, file.end() - 1);
}

void select_samples(uint32_t start, uint32_t end) {
  editor.view.view_start = start;
  editor.view.mark1_x = 0;
  // Unsigned, so end must not lie before start.
  const uint32_t length = end - start;
  // At one byte per pixel the marker column equals the sample offset: 100..300 puts mark2_x at
  // 200.
  if (length < 639) {
    editor.view.bytes_per_pixel = 1.0f;
    editor.view.mark2_x = static_cast<uint16_t>(length);
  } else {
    // The end index is 639 * scale + start, truncated. Float rounding can make a wanted 1000 come
    // out as 999, so the scale moves by single float steps, first up and then down, until the
    // index hits end exactly.
    float scale = static_cast<float>(length) / 639.0f;
    while (static_cast<uint32_t>(639.0 * scale + start) < end) scale = std::nextafter(scale, 1e30f);
    while (static_cast<uint32_t>(639.0 * scale + start) > end) scale = std::nextafter(scale, 0.0f);
    editor.view.bytes_per_pixel = scale;
    editor.view.mark2_x = 639;
  }
  editor.view.view_end = end;
  // Asks the editor's own calculation, so a change to the marker formula shows up here and not as
  // a puzzling effect result.
  const EffectRange range = section_range();
  EXPECT_EQ(range.start, start);
  EXPECT_EQ(range.end, end);
}

::testing::AssertionResult work_file_consistent() {
  const std::vector<uint8_t> file = read_file(WORK_DATA_FILE);
  // This comes first because a matching size means at least 33 bytes, which the fixed indices
  // below rely on.
  if (file.size() != static_cast<size_t>(editor.sound.data_length) + 33)
    return ::testing::AssertionFailure() << "file is " << file.size() << " bytes, data_length "
                                         << editor.sound.data_length;
  const uint32_t field = file[27] | (file[28] << 8) | (file[29] << 16);
  // The field holds 24 bits, so the expected value is cut to the same width.
  if (field != ((editor.sound.data_length + 2) & 0xFFFFFF))
    return ::testing::AssertionFailure() << "length field " << field << ", data_length " << editor.sound.data_length;
  if (file.back() != 0) return ::testing::AssertionFailure() << "last byte " << int(file.back());
  if (file[26] != 1) return ::testing::AssertionFailure() << "block type " << int(file[26]);
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult view_is_reset() {
  if (editor.view.mark1_x != 0 || editor.view.mark2_x != 639 || editor.view.view_start != 0 ||
      editor.view.view_end != editor.sound.data_length)
    return ::testing::AssertionFailure() << "markers " << editor.view.mark1_x << "/" << editor.view.mark2_x << ", view "
                                         << editor.view.view_start << ".." << editor.view.view_end;
  return ::testing::AssertionSuccess();
}
