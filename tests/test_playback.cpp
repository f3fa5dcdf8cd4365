// Playback: the play file's blocks, what the headless recorder hears of the
// three Hören commands, and that the work files come out as they went in.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "card/card_detect.h"
#include "card/voice_driver.h"
#include "control_support.h"
#include "core/editor_state.h"
#include "core/messages.h"
#include "core/work_files.h"
#include "effect_test_support.h"
#include "platform/audio_setup.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "platform/headless/headless.h"
#include "platform/mouse.h"
#include "platform/portbus.h"
#include "platform/sound_card.h"
#include "screen_snapshot.h"
#include "sound/playback.h"
#include "sound/sound_commands.h"
#include "sound_test_support.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint16_t CARD_BASE = 0x220;

// The installed card, card_port and card_irq agree on port and interrupt, so a command under test
// runs through the voice driver to the card, and headless_played() gives back the samples that
// came out.
class PlaybackTest : public WorkDataTest {
 protected:
  // The card is installed on a freshly reset bus, and its port and interrupt are set before
  // voice_init is called. A result other than 0 is a fatal failure in SetUp, and googletest then
  // skips the test body.
  void SetUp() override {
    WorkDataTest::SetUp();
    bus_reset();
    sound_card_install(CARD_BASE, 5, true);
    card_port = CARD_BASE;
    card_irq = 5;
    ASSERT_EQ(voice_init(16), 0);
    headless_clear_played();
    // Every poll of the play bar takes one idle step; the script must not run out.
    headless_load_script_text("idle 100000000");
  }
  // One test switches audio off for the whole program, so it is switched on again for the tests
  // that follow. voice_terminate also runs after a test that has already terminated the driver, so
  // a second call must do no harm.
  void TearDown() override {
    audio_set_available(true);
    voice_terminate();
    WorkDataTest::TearDown();
  }
};

// Half-open: the byte at `to` is left out, so slice(file, 27, 30) gives three bytes. No range is
// checked; `to` must not exceed the size.
Bytes slice(const Bytes& bytes, size_t from, size_t to) { return Bytes(bytes.begin() + from, bytes.begin() + to); }

// The samples go in bare, without a header. Number 7 becomes "007.tmp".
void write_buffer(int number, const Bytes& samples) {
  char name[16];
  std::snprintf(name, sizeof name, "%03d.tmp", number);
  write_file(name, samples);
}

// The strip of the progress line and the play bar is black again.
::testing::AssertionResult strip_is_black() {
  // Both end rows belong to the strip. The search stops at the first pixel of another colour, so a
  // failure names one place instead of thousands.
  for (int y = 271; y <= 281; ++y)
    for (int x = 0; x < SCREEN_WIDTH; ++x)
      if (gfx_pixel(x, y) != COLOUR_BLACK)
        return ::testing::AssertionFailure() << "pixel (" << x << "," << y << ") is " << int(gfx_pixel(x, y));
  return ::testing::AssertionSuccess();
}

struct PlayFileCase {
  const char* name;
  uint32_t count;
  int16_t buffer;                   // 0: samples from index 100 of the work data
  std::vector<uint32_t> blocks;     // samples per block
  // The low byte comes first, and the length counts two bytes more than the samples: 16378 + 2 =
  // 0x3FFC gives FC 3F 00, and 254 + 2 = 0x0100 gives 00 01 00.
  std::vector<uint8_t> first_head;  // length bytes of the first block
};

// The expected file is put together byte by byte: the header, then a head of six bytes and the
// samples per block, then the terminator. The counts sit on both sides of the block limit; 45000
// splits into 16378 + 16378 + 12244.
TEST_F(PlaybackTest, PlayFileCarriesTheLoadedHeaderAndBlocksOf16378) {
  const std::vector<PlayFileCase> cases = {
      {"one full block", 16378, 0, {16378}, {0xFC, 0x3F, 0x00}},
      {"one sample more", 16379, 0, {16378, 1}, {0xFC, 0x3F, 0x00}},
      {"254 samples", 254, 0, {254}, {0x00, 0x01, 0x00}},
      {"45000 in three blocks", 45000, 0, {16378, 16378, 12244}, {0xFC, 0x3F, 0x00}},
      {"nothing", 0, 0, {}, {}},
      {"a buffer", 16379, 7, {16378, 1}, {0xFC, 0x3F, 0x00}},
  };
  const Bytes data = samples_ramp(50000);
  // Flipped samples differ from the ramp in the work data, so a play file built from the wrong
  // source cannot pass.
  const Bytes buffer_samples = sign_flipped(samples_ramp(16379));
  for (const PlayFileCase& item : cases) {
    SCOPED_TRACE(item.name);
    load_work_data(data, 131);
    // A header other than ours shows that it is taken from "kopf.tmp".
    Bytes header = voc_header();
    header[22] = 0x14;
    write_file(WORK_HEADER_FILE, header);
    // 1000000 / 11000 is 90.9; with the fraction dropped, 256 - 90 = 166.
    set_sample_rate(11000);  // the rate arrows moved: the blocks take 166, not 131
    write_buffer(7, buffer_samples);

    // Starting at 100 instead of 0 shows whether the build seeks to the start of the range. With a
    // buffer the range is 0 to 0, and the length has to come from the buffer's own file.
    const uint32_t from = item.buffer == 0 ? 100 : 0;
    const uint32_t to = item.buffer == 0 ? from + item.count : 0;
    ASSERT_TRUE(play_file_build(from, to, item.buffer));

    // The conditional yields a temporary, as slice() returns by value; binding it to a const
    // reference keeps it alive to the end of the loop body.
    const Bytes& source = item.buffer == 0 ? slice(data, from, from + item.count) : buffer_samples;
    Bytes expected = header;
    size_t offset = 0;
    for (uint32_t samples : item.blocks) {
      // The two extra bytes are the time constant and the zero behind it, which stand inside the
      // block and are counted in its length.
      const uint32_t length = samples + 2;
      expected.insert(expected.end(), {1, uint8_t(length), uint8_t(length >> 8), uint8_t(length >> 16), 166, 0});
      expected.insert(expected.end(), source.begin() + offset, source.begin() + offset + samples);
      offset += samples;
    }
    // The terminator is there even without a block: the "nothing" case must give the 26 header
    // bytes and this zero, 27 in all.
    expected.push_back(0);
    const Bytes play_file = read_file(PLAY_FILE);
    EXPECT_EQ(play_file, expected);
    // The length bytes stand at 27 to 29, behind the header and the block's type byte. A file of
    // 27 bytes has none, and slicing it would run past its end.
    if (!item.first_head.empty() && play_file.size() > 30) {
      EXPECT_EQ(slice(play_file, 27, 30), item.first_head);
    }
  }
}

struct SectionCase {
  uint32_t start, end;
};

TEST_F(PlaybackTest, SectionPlaysExactlyItsSamplesAndKeepsTheView) {
  // A section within the data, one of exactly two 16384-sample pieces from the start, a single
  // sample, and one that ends with the data. The end index is exclusive, so {5, 6} plays sample 5
  // alone.
  const std::vector<SectionCase> cases = {{1000, 40000}, {0, 2 * 16384}, {5, 6}, {49000, 50000}};
  const Bytes data = samples_ramp(50000);
  for (const SectionCase& item : cases) {
    SCOPED_TRACE(testing::Message() << item.start << ".." << item.end);
    load_work_data(data);
    select_samples(item.start, item.end);
    // A copy of the whole state, taken after the selection, so that the view and both markers can
    // be compared once the command has used them.
    const EditorState before = editor;
    headless_clear_played();

    run_scoped(CONTROL_PLAY, SCOPE_SECTION);

    EXPECT_EQ(headless_played(), slice(data, item.start, item.end));
    EXPECT_EQ(editor.report.message_code, MSG_NONE);
    EXPECT_EQ(editor.view.view_start, before.view.view_start);
    EXPECT_EQ(editor.view.view_end, before.view.view_end);
    EXPECT_EQ(editor.view.mark1_x, before.view.mark1_x);
    EXPECT_EQ(editor.view.mark2_x, before.view.mark2_x);
    EXPECT_EQ(editor.view.section_length, static_cast<int32_t>(item.end - item.start));
    // The play file is scratch: it must be gone after the command, while the work data it was cut
    // from stays as loaded.
    EXPECT_FALSE(dos_exists(PLAY_FILE));
    EXPECT_EQ(work_samples(), data);
    EXPECT_TRUE(strip_is_black());
    EXPECT_TRUE(mouse_visible());
  }
}

// With fewer than 639 samples Marke 2 stands past the data's end.
TEST_F(PlaybackTest, SectionOfAShortViewPlaysOnlyTheData) {
  const Bytes data = samples_ramp(300);
  load_work_data(data);
  run_scoped(CONTROL_PLAY, SCOPE_SECTION);
  EXPECT_EQ(headless_played(), data);
  EXPECT_TRUE(work_file_consistent());
}

TEST_F(PlaybackTest, WholeDataPlaysUnderThePlayFileNameWithTheCurrentTimeConstant) {
  const Bytes data = samples_ramp(50000);
  load_work_data(data, 131);
  set_sample_rate(11000);  // with the arrows
  // The header and samples must come back as they were; the one byte allowed to differ is the time
  // constant, 131 when loaded and 166 after the rate change.
  Bytes expected_file = read_file(WORK_DATA_FILE);
  expected_file[VOC_TC_OFFSET] = 166;

  run_scoped(CONTROL_PLAY, SCOPE_WHOLE);

  EXPECT_EQ(headless_played(), data);
  EXPECT_EQ(read_file(WORK_DATA_FILE), expected_file);
  // The work data must be back under its own name, with nothing left under the play file's.
  EXPECT_FALSE(dos_exists(PLAY_FILE));
  EXPECT_EQ(editor.report.message_code, MSG_NONE);
  EXPECT_TRUE(strip_is_black());
  EXPECT_TRUE(mouse_visible());
}

TEST_F(PlaybackTest, BufferPlaysUnderItsOwnNameAndTheFileNameComesBack) {
  const Bytes buffer_samples = samples_ramp(20000);
  load_work_data(samples_ramp(1000));
  write_buffer(7, buffer_samples);
  // The panel holds the number the command plays; it has to match the file just written.
  editor.panel.buffer_no[CONTROL_PLAY_BUFFER] = 7;
  std::strcpy(editor.sound.file_name, "DRUM.VOC");
  // The first poll inside the play bar takes the picture, popup and all.
  headless_load_script_text("snap popup.png\nidle 100000000");

  // While the buffer plays, the popup shows "Puffer.007" as the file name. "DRUM.VOC" is put in
  // beforehand so that the check below can tell whether the name was restored.
  control_click(CONTROL_PLAY_BUFFER);

  EXPECT_EQ(headless_played(), buffer_samples);
  EXPECT_STREQ(editor.sound.file_name, "DRUM.VOC");
  EXPECT_EQ(editor.report.message_code, MSG_NONE);
  EXPECT_FALSE(dos_exists(PLAY_FILE));
  EXPECT_TRUE(mouse_visible());
  const Bytes screen = read_snapshot("popup.png");
  ASSERT_FALSE(screen.empty());
  EXPECT_TRUE(shows_text(screen.data(), 255, 116, "Spiele Daten von", COLOUR_YELLOW, COLOUR_DARK_GREY));
  EXPECT_TRUE(shows_text(screen.data(), 250, 130, "File:", COLOUR_YELLOW, COLOUR_DARK_GREY));
  EXPECT_TRUE(shows_text(screen.data(), 295, 130, "Puffer.007", COLOUR_YELLOW, COLOUR_DARK_GREY));
  // Closed again: the wave view is back where the popup stood.
  EXPECT_FALSE(area_is(gfx_framebuffer(), 241, 113, 399, 141, COLOUR_DARK_GREY));
}

// No "007.tmp" is written here. The refusal must come with the sound's name intact and without a
// play file left behind.
TEST_F(PlaybackTest, MissingBufferIsRefusedAndTheNameStays) {
  load_work_data(samples_ramp(1000));
  editor.panel.buffer_no[CONTROL_PLAY_BUFFER] = 7;
  std::strcpy(editor.sound.file_name, "DRUM.VOC");
  control_click(CONTROL_PLAY_BUFFER);
  EXPECT_EQ(editor.report.message_code, MSG_NO_BUFFER);
  EXPECT_STREQ(editor.sound.file_name, "DRUM.VOC");
  EXPECT_TRUE(headless_played().empty());
  EXPECT_FALSE(dos_exists(PLAY_FILE));
}

struct RoomCase {
  const char* name;
  Control control;
  // Signed and 64 bits wide, so the sum with the figure is formed in 64 bits too. 0 is the largest
  // free space still refused, 1 the smallest accepted.
  int64_t free_above_figure;  // free space minus the play file's size + 50
  uint8_t code;
};

TEST_F(PlaybackTest, PlayFileNeedsMoreRoomThanItsSamplesAndFifty) {
  const std::vector<RoomCase> cases = {
      {"section, exactly the figure", CONTROL_PLAY, 0, MSG_DISK_FULL},
      {"section, one more", CONTROL_PLAY, 1, MSG_NONE},
      {"buffer, exactly the figure", CONTROL_PLAY_BUFFER, 0, MSG_DISK_FULL},
      {"buffer, one more", CONTROL_PLAY_BUFFER, 1, MSG_NONE},
  };
  const Bytes data = samples_ramp(3000);
  for (const RoomCase& item : cases) {
    SCOPED_TRACE(item.name);
    load_work_data(data);
    select_samples(100, 1100);
    write_buffer(3, samples_ramp(700));
    editor.panel.buffer_no[CONTROL_PLAY_BUFFER] = 3;
    headless_clear_played();
    // The section from 100 to 1100 holds 1000 samples, so 1050 free bytes are refused and 1051
    // suffice. The buffer's 700 samples put the border at 750 and 751.
    const uint32_t samples = item.control == CONTROL_PLAY_BUFFER ? 700 : 1000;
    dos_set_free_space_override(samples + 50 + item.free_above_figure);

    run_scoped(item.control, SCOPE_SECTION);

    EXPECT_EQ(editor.report.message_code, item.code);
    // A refusal must come before the first sample is heard, so the count is either the full length
    // or zero.
    EXPECT_EQ(headless_played().size(), item.code == MSG_NONE ? samples : 0u);
    EXPECT_FALSE(dos_exists(PLAY_FILE));
  }
}

// The whole data is played in place and asks for no room at all.
TEST_F(PlaybackTest, WholeDataNeedsNoRoom) {
  load_work_data(samples_ramp(2000));
  dos_set_free_space_override(0);
  run_scoped(CONTROL_PLAY, SCOPE_WHOLE);
  EXPECT_EQ(headless_played().size(), 2000u);
  EXPECT_EQ(editor.report.message_code, MSG_NONE);
}

struct CommandCase {
  const char* name;
  Control control;
  Scope scope;
  // Lets the tests below run the three commands in one loop with the same checks.
  void command() const { run_scoped(control, scope); }
};

const std::vector<CommandCase> PLAY_COMMANDS = {{"whole", CONTROL_PLAY, SCOPE_WHOLE},
                                                {"section", CONTROL_PLAY, SCOPE_SECTION},
                                                {"buffer", CONTROL_PLAY_BUFFER, SCOPE_SECTION}};

// Time constant 131 is 8000 Hz both ways, so playing the whole data rewrites
// its byte unchanged.
void prepare_for(const Bytes& data) {
  // The section spans the whole data and buffer 4 holds the same samples, so the three commands
  // must sound alike and one expected result serves them all. The record of what was played is
  // cleared last.
  load_work_data(data, 131);
  select_samples(0, static_cast<uint32_t>(data.size()));
  write_buffer(4, data);
  editor.panel.buffer_no[CONTROL_PLAY_BUFFER] = 4;
  std::strcpy(editor.sound.file_name, "DRUM.VOC");
  headless_clear_played();
}

TEST_F(PlaybackTest, RightButtonStopsAtOnceAndTheWorkFilesAreBack) {
  const Bytes data = samples_ramp(100000);
  for (const CommandCase& item : PLAY_COMMANDS) {
    SCOPED_TRACE(item.name);
    prepare_for(data);
    const Bytes work_file = read_file(WORK_DATA_FILE);
    // Loaded after prepare_for, in place of the idle script from SetUp. The button is already down
    // at the first poll, and 100000 samples are far more than one poll takes, so playing cannot
    // have ended by itself.
    headless_load_script_text("press 100 100 2\nidle 100000000");

    item.command();

    // The first poll hears one poll's worth, then the right button ends it.
    EXPECT_EQ(headless_played(), slice(data, 0, HEADLESS_SAMPLES_PER_POLL));
    EXPECT_EQ(voice_status.load(), 0);
    // Asking for another poll's worth must give nothing: the output has really stopped, not just
    // the play bar.
    EXPECT_EQ(headless_audio_drain(HEADLESS_SAMPLES_PER_POLL), 0u);
    EXPECT_EQ(read_file(WORK_DATA_FILE), work_file);
    EXPECT_FALSE(dos_exists(PLAY_FILE));
    EXPECT_STREQ(editor.sound.file_name, "DRUM.VOC");
    EXPECT_TRUE(strip_is_black());
    EXPECT_TRUE(mouse_visible());
  }
}

TEST_F(PlaybackTest, WithoutAudioOutNothingPlaysAndNothingIsReported) {
  const Bytes data = samples_ramp(5000);
  // Terminated once before the loop, so the three commands all meet a driver that is down. Unlike
  // the case with audio switched off, this leaves no message code.
  voice_terminate();  // the driver has no status word now and refuses output
  for (const CommandCase& item : PLAY_COMMANDS) {
    SCOPED_TRACE(item.name);
    prepare_for(data);
    const Bytes work_file = read_file(WORK_DATA_FILE);

    item.command();

    EXPECT_TRUE(headless_played().empty());
    EXPECT_EQ(editor.report.message_code, MSG_NONE);
    EXPECT_EQ(read_file(WORK_DATA_FILE), work_file);
    EXPECT_FALSE(dos_exists(PLAY_FILE));
    EXPECT_STREQ(editor.sound.file_name, "DRUM.VOC");
    EXPECT_TRUE(strip_is_black());
    EXPECT_TRUE(mouse_visible());
  }
}

struct NoAudioCase {
  const char* name;
  // A plain function pointer; the lambdas in the table convert to it because they capture nothing.
  void (*arrange)();  // what else would refuse the command
};

// Without audio out every Hören shows MessageCode 8 and nothing else happens:
// no progress line, no play file, not even the refusals that would come
// after it.
TEST_F(PlaybackTest, WithoutAudioOutEveryHoerenSaysSoFirst) {
  const std::vector<NoAudioCase> arrangements = {
      {"everything else ready", [] {}},
      {"no buffer 4", [] { work_delete("004.tmp"); }},
      {"no free space", [] { dos_set_free_space_override(0); }},
      {"an empty section", [] { editor.view.mark2_x = editor.view.mark1_x; }},
  };
  const Bytes data = samples_ramp(5000);
  // Stays off for the whole test; TearDown switches it back on.
  audio_set_available(false);
  for (const CommandCase& item : PLAY_COMMANDS) {
    for (const NoAudioCase& arrangement : arrangements) {
      SCOPED_TRACE(testing::Message() << item.name << ", " << arrangement.name);
      prepare_for(data);
      // Has to follow prepare_for, which would write buffer 4 again and set the markers anew.
      arrangement.arrange();
      const Bytes work_file = read_file(WORK_DATA_FILE);
      // Copied after the arrangement and just before the command. The comparison covers the whole
      // screen, so the command may set the message code but must not draw.
      const Bytes screen(gfx_framebuffer(), gfx_framebuffer() + SCREEN_WIDTH * SCREEN_HEIGHT);

      item.command();

      EXPECT_EQ(editor.report.message_code, MSG_NO_AUDIO);
      EXPECT_TRUE(headless_played().empty());
      EXPECT_EQ(read_file(WORK_DATA_FILE), work_file);
      EXPECT_FALSE(dos_exists(PLAY_FILE));
      EXPECT_STREQ(editor.sound.file_name, "DRUM.VOC");
      EXPECT_EQ(Bytes(gfx_framebuffer(), gfx_framebuffer() + SCREEN_WIDTH * SCREEN_HEIGHT), screen);
      // Lifted within the loop, so that the next prepare_for does not write its files under a free
      // space of 0.
      dos_set_free_space_override(-1);
    }
  }
}

TEST_F(PlaybackTest, FailedWritesPlayNothingAndLeaveTheWorkDataAlone) {
  const Bytes data = samples_ramp(5000);
  for (const CommandCase& item : PLAY_COMMANDS) {
    // For a play file, 0 fails at the first byte, 26 lets the header through but no block, and
    // 3000 breaks off amid the 5000 samples.
    for (int64_t budget : {0, 26, 3000}) {
      SCOPED_TRACE(testing::Message() << item.name << ", writes fail after " << budget);
      prepare_for(data);
      const Bytes work_file = read_file(WORK_DATA_FILE);
      // The budget starts after the work files are written and is lifted before the checks, so it
      // counts the command's own writes.
      dos_fail_writes_after(budget);

      item.command();
      dos_fail_writes_after(-1);

      // The whole data only writes its time constant byte.
      const bool played = item.control == CONTROL_PLAY && item.scope == SCOPE_WHOLE && budget > 0;
      EXPECT_EQ(headless_played().size(), played ? data.size() : 0u);
      EXPECT_EQ(editor.report.message_code, played ? MSG_NONE : MSG_FILE_ERROR);
      // This holds even where the byte was written, since 131 is replaced by 131.
      EXPECT_EQ(read_file(WORK_DATA_FILE), work_file);
      EXPECT_FALSE(dos_exists(PLAY_FILE));
      EXPECT_TRUE(work_file_consistent());
    }
  }
}

}  // namespace
