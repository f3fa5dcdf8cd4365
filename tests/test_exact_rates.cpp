// The time constant a sound was loaded with is the one it plays and is
// saved at: the rate field rounds to hundreds, the sound does not.
#include <gtest/gtest.h>

#include <vector>

#include "card/card_detect.h"
#include "card/voice_driver.h"
#include "control_support.h"
#include "core/editor_state.h"
#include "core/messages.h"
#include "core/time_constants.h"
#include "core/work_files.h"
#include "effect_test_support.h"
#include "effects/effect_commands.h"
#include "formats/sam_file.h"
#include "platform/headless/headless.h"
#include "shell/control_actions.h"
#include "sound/loading.h"
#include "sound/playback.h"
#include "sound/sound_commands.h"
#include "sound_test_support.h"

namespace {

using Bytes = std::vector<uint8_t>;

class ExactRates : public WorkDataTest {
 protected:
  void SetUp() override {
    WorkDataTest::SetUp();
    install_card_and_driver();
    headless_clear_played();
    headless_load_script_text("idle 100000000");  // the play bar's polls
  }
  void TearDown() override {
    voice_terminate();
    WorkDataTest::TearDown();
  }
  // The file as a user loads it.
  void load(const char* name, const Bytes& file, uint8_t format = 0) {
    write_file(name, file);
    choose_file(name);
    editor.panel.format_load = format;
    ASSERT_EQ(load_attempt(), MSG_NONE);
  }
};

// An 11025 Hz file used to play and save at 11111 Hz (+1.1 %), a 44100 Hz
// one at 45454 Hz (+4.5 %).
TEST_F(ExactRates, AnUneditedFileComesBackByteForByte) {
  const struct {
    const char* what;
    uint8_t time_constant;
    int32_t shown;
  } cases[] = {
      {"11025 Hz", 165, 11000}, {"22050 Hz", 211, 22200}, {"44100 Hz", 233, 43500},
      {"8000 Hz", 131, 8000},   {"4000 Hz", 6, 4000},
  };
  const Bytes samples = samples_ramp(20000);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Bytes file = voc_file({voc_voice_block(samples, c.time_constant)});
    load("SOUND.VOC", file);
    EXPECT_EQ(editor.sound.sample_rate, c.shown);

    editor.panel.scope[CONTROL_PLAY] = SCOPE_WHOLE;
    run_scoped(CONTROL_PLAY, SCOPE_WHOLE);
    EXPECT_EQ(read_file(WORK_DATA_FILE)[VOC_TC_OFFSET], c.time_constant);
    ASSERT_TRUE(play_file_build(0, 1000, 0));
    EXPECT_EQ(read_file(PLAY_FILE)[VOC_TC_OFFSET], c.time_constant);
    work_delete(PLAY_FILE);
    write_file(buffer_file_name(1), samples_ramp(10));
    editor.panel.buffer_no[CONTROL_SAVE_BUFFER] = 1;
    control_click(CONTROL_SAVE_BUFFER);
    EXPECT_EQ(read_file("PUFF_001.VOC")[VOC_TC_OFFSET], c.time_constant);
    editor.panel.format_save = 0;
    control_click(CONTROL_SAVE);

    EXPECT_EQ(editor.report.message_code, MSG_NONE);
    EXPECT_EQ(read_file("SOUND.VOC"), file);
  }
}

// Any voice file keeps the time constant of its first voice data block.
TEST_F(ExactRates, AnyVoiceFileKeepsItsFirstTimeConstant) {
  Bytes file = voc_file({{5, 4, 0, 0, 'n', 'o', 't', 0},
                         voc_voice_block(samples_ramp(500), 165),
                         voc_voice_block(samples_ramp(300), 131)});
  file[22] = 0x14;  // a header version of someone else's
  load("OTHERS.VOC", file);
  control_click(CONTROL_SAVE);
  EXPECT_EQ(editor.report.message_code, MSG_NONE);
  EXPECT_EQ(read_file("OTHERS.VOC")[VOC_TC_OFFSET], 165);
}

struct RateChange {
  const char* what;
  void (*change)();
  uint8_t time_constant;  // saved afterwards
  int32_t shown;
};

// Until the user changes the rate: the rate arrows give the time constant
// of the rate shown, the packing the packed one; a .SAM file its own.
TEST_F(ExactRates, ChangingTheRateChangesTheTimeConstant) {
  const std::vector<RateChange> cases = {
      {"nothing changed", [] {}, 165, 11000},
      {"one step up", [] { act(rate_up, 1); }, 166, 11100},
      {"up and down again",
       [] {
         act(rate_up, 1);
         act(rate_down, 1);
       },
       166, 11000},
      {"a thousand down", [] { act(rate_down, 2); }, 156, 10000},
      {"File Packen", [] { control_click(CONTROL_PACK); }, 120, 7300},
  };
  const Bytes samples = samples_ramp(3000);
  for (const RateChange& c : cases) {
    SCOPED_TRACE(c.what);
    load("SOUND.VOC", voc_file({voc_voice_block(samples, 165)}));
    c.change();
    EXPECT_EQ(editor.sound.sample_rate, c.shown);
    control_click(CONTROL_SAVE);
    EXPECT_EQ(editor.report.message_code, MSG_NONE);
    EXPECT_EQ(read_file("SOUND.VOC")[VOC_TC_OFFSET], c.time_constant);
  }
}

TEST_F(ExactRates, ASampleFilePlaysAndSavesAtItsOwnTimeConstant) {
  load("DRUM.SAM", samples_ramp(1000), 1);
  EXPECT_EQ(editor.sound.sample_rate, rate_from_tc(SAM_TIME_CONSTANT));
  editor.panel.format_save = 0;
  control_click(CONTROL_SAVE);
  EXPECT_EQ(read_file("DRUM.VOC")[VOC_TC_OFFSET], SAM_TIME_CONSTANT);
}

}  // namespace
