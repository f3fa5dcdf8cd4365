// The headless backend as the program meets it: scripted mouse polls, the
// script's side effects (snapshots, copies, recorded audio, free space) and
// the mouse driver's show/hide counter.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "platform/headless/headless.h"
#include "platform/input.h"
#include "platform/mouse.h"
#include "platform/mouse_driver.h"
#include "platform/os.h"
#include "platform/textmode.h"
#include "test_support.h"

namespace {

// The closes the script ended in; the user's closes apart.
int close_calls = 0;
int user_closes = 0;
void count_close(CloseKind kind) { ++(kind == CLOSE_AT_ONCE ? close_calls : user_closes); }

struct Poll {
  uint16_t buttons;
  int x, y;
};

Poll poll_once() {
  Poll poll{};
  mouse_poll(&poll.buttons, &poll.x, &poll.y);
  return poll;
}

class Headless : public ::testing::Test {
 protected:
  void SetUp() override {
    close_calls = user_closes = 0;
    mouse_set_close_handler(count_close);
    headless_clear_played();
  }
  void TearDown() override {
    audio_stop();
    dos_set_free_space_override(-1);
    mouse_set_close_handler(nullptr);
    headless_clear_played();
  }
  ScratchFolder folder;
};

struct PollCase {
  const char* script;
  std::vector<Poll> polls;  // what the polls answer before the script runs out
};

TEST_F(Headless, PollsFollowTheScriptOneMouseLineEach) {
  const std::vector<PollCase> cases = {
      {"click 10 20", {{1, 10, 20}, {0, 10, 20}}},
      {"rclick 639 479", {{2, 639, 479}, {0, 639, 479}}},
      {"press 1 2 3\nmove 30 40\nrelease", {{3, 1, 2}, {3, 30, 40}, {0, 30, 40}}},
      {"idle 3", {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
      {"click 7 8\nidle 2\nclick 9 9", {{1, 7, 8}, {0, 7, 8}, {0, 7, 8}, {0, 7, 8}, {1, 9, 9}, {0, 9, 9}}},
      {"# setup and empty lines take no poll\n\ncard none\nvga off\nmouse off\naudio none\n"
       "idle 0\nclick 4 5  # trailing",
       {{1, 4, 5}, {0, 4, 5}}},
      {"card 0x240 7\r\nclick 1 1\r\n", {{1, 1, 1}, {0, 1, 1}}},
      {"card chosen 7\nclick 1 1\n", {{1, 1, 1}, {0, 1, 1}}},
      // A byte-order mark before the first line is no part of it.
      {"\xEF\xBB\xBF"
       "click 4 5\n",
       {{1, 4, 5}, {0, 4, 5}}},
      // Keys and drops take a poll each, the mouse as it was.
      {"press 7 8 1\nkey space\ndrop x.voc\nrelease", {{1, 7, 8}, {1, 7, 8}, {1, 7, 8}, {0, 7, 8}}},
      // A press still held when the script ends is let go by the close.
      {"press 100 200 1", {{1, 100, 200}}},
      {"", {}},
  };
  for (const PollCase& test : cases) {
    SCOPED_TRACE(test.script);
    close_calls = 0;
    headless_load_script_text(test.script);
    for (size_t i = 0; i < test.polls.size(); ++i) {
      Poll poll = poll_once();
      EXPECT_EQ(poll.buttons, test.polls[i].buttons) << "poll " << i;
      EXPECT_EQ(poll.x, test.polls[i].x) << "poll " << i;
      EXPECT_EQ(poll.y, test.polls[i].y) << "poll " << i;
    }
    EXPECT_EQ(close_calls, 0);
    Poll after = poll_once();
    EXPECT_EQ(close_calls, 1);
    EXPECT_EQ(after.buttons, 0);
    poll_once();
    EXPECT_EQ(close_calls, 2) << "an ended script stays closed";
  }
}

// A `close` line is the user's close, told to one poll, which answers no
// button held; the program may go on, and the end of the script still ends
// it at once.
TEST_F(Headless, CloseLineIsTheUsersCloseOnce) {
  headless_load_script_text("press 5 6 1\nclose\nidle 1\n");
  const Poll pressed = poll_once();
  EXPECT_EQ(pressed.buttons, 1);
  const Poll closed = poll_once();
  EXPECT_EQ(user_closes, 1);
  EXPECT_EQ(closed.buttons, 0);
  EXPECT_EQ(closed.x, 5);
  const Poll after = poll_once();
  EXPECT_EQ(after.buttons, 1) << "the press is still held";
  EXPECT_EQ(user_closes, 1);
  EXPECT_EQ(close_calls, 0);
  poll_once();
  EXPECT_EQ(close_calls, 1);
  EXPECT_EQ(user_closes, 1);
}

TEST(HeadlessScriptDeathTest, BadLinesStopWithExitCodeThree) {
  const std::vector<const char*> bad = {
      "jump 1 2",
      "click 640 0",
      "click 0 480",
      "click 1",
      "click 1 2 3",
      "press 1 2 0",
      "press 1 2 4",
      "move -1 2",
      "release now",
      "idle -1",
      "idle x",
      "card xyz",
      "card 220 5 1",
      "card 220 99",
      "card chosen x",
      "vga maybe",
      "mouse",
      "diskfree lots",
      "diskfree -5",
      "snap",
      "copy daten.tmp",
      "played a b",
      "click 1x 2",
      "diskfree work",
      "diskfree there 5",
      "diskfree work 5 6",
      "diskfree target -1",
      "audio",
      "audio on",
      "audio none x",
      "key",
      "key space x",
      "key nokey",
      "key ctrl+",
      "key ctrl+ctrl+z",
      "key shift",
      "key f2",
      "key shift+",
      "wheel",
      "wheel 1 2",
      "wheel 1 2 0",
      "wheel 1 2 x",
      "wheel 640 2 1",
      "wheel 1 2 1001",
      "wheel 1 2 1 meta",
      "wheel 1 2 1 shift+",
      "wheel 1 2 1 shift x",
      "hwheel 1 2 -1001",
      "drop",
      "drop # only a comment",
      "started",
      "started menu",
      "started desktop now",
      "microphone",
  };
  for (const char* line : bad) {
    SCOPED_TRACE(line);
    std::string script = std::string("idle 1\n") + line + "\n";
    EXPECT_EXIT(headless_load_script_text(script.c_str()), ::testing::ExitedWithCode(3), "script line 2: ");
  }
}

std::vector<uint8_t> read_png_rgb(const std::string& path, png_uint_32* width, png_uint_32* height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return {};
  *width = image.width;
  *height = image.height;
  return pixels;
}

std::vector<uint8_t> rgb_at(const std::vector<uint8_t>& pixels, int x, int y) {
  auto first = pixels.begin() + (size_t(y) * SCREEN_WIDTH + x) * 3;
  return {first, first + 3};
}

std::vector<uint8_t> palette(int colour) {
  uint8_t rgb[3];
  gfx_palette_rgb(colour, rgb);
  return {rgb[0], rgb[1], rgb[2]};
}

TEST_F(Headless, SnapStoresTheFramebufferInPaletteColours) {
  int16_t driver = 0, mode = 0;
  gfx_detect(&driver, &mode);
  gfx_enter_mode(mode);
  gfx_set_fill(COLOUR_LIGHT_RED);
  gfx_bar(100, 50, 199, 149);
  mouse_reset();
  mouse_show();
  headless_load_script_text("move 150 100\nsnap screen.png\nidle 1");
  poll_once();
  poll_once();

  png_uint_32 width = 0, height = 0;
  std::vector<uint8_t> pixels = read_png_rgb("screen.png", &width, &height);
  ASSERT_FALSE(pixels.empty());
  EXPECT_EQ(width, png_uint_32(SCREEN_WIDTH));
  EXPECT_EQ(height, png_uint_32(SCREEN_HEIGHT));
  EXPECT_EQ(rgb_at(pixels, 150, 100), palette(COLOUR_LIGHT_RED)) << "no pointer over the bar";
  EXPECT_EQ(rgb_at(pixels, 100, 50), palette(COLOUR_LIGHT_RED));
  EXPECT_EQ(rgb_at(pixels, 99, 50), palette(COLOUR_BLACK));
  EXPECT_EQ(rgb_at(pixels, 200, 149), palette(COLOUR_BLACK));
  gfx_restore_text_mode();
}

TEST_F(Headless, SnapInTextModeShowsTheCharacters) {
  gfx_restore_text_mode();
  text_clear();
  text_print("W");
  headless_load_script_text("snap text.png\nidle 1");
  poll_once();

  png_uint_32 width = 0, height = 0;
  std::vector<uint8_t> pixels = read_png_rgb("text.png", &width, &height);
  ASSERT_FALSE(pixels.empty());
  // The glyph's ink, each of its rows shown twice, all in the first cell of
  // the first row; the rest of the screen stays black.
  int glyph_pixels = 0;
  for (int row = 0; row < 8; ++row) glyph_pixels += __builtin_popcount(gfx_glyph('W')[row]);
  int lit_in_cell = 0, lit_elsewhere = 0;
  for (int y = 0; y < SCREEN_HEIGHT; ++y) {
    for (int x = 0; x < SCREEN_WIDTH; ++x) {
      std::vector<uint8_t> colour = rgb_at(pixels, x, y);
      if (colour == palette(COLOUR_BLACK)) continue;
      EXPECT_EQ(colour, palette(COLOUR_LIGHT_GREY));
      (x < 8 && y < SCREEN_HEIGHT / 25 ? lit_in_cell : lit_elsewhere)++;
    }
  }
  EXPECT_EQ(lit_in_cell, 2 * glyph_pixels);
  EXPECT_EQ(lit_elsewhere, 0);
  text_clear();
}

TEST_F(Headless, OutputPathsStayInTheStartFolderAndCopiesAreTakenAtTheirPoll) {
  std::filesystem::create_directory("elsewhere");
  write_file("elsewhere/daten.tmp", {1, 2, 3});
  headless_load_script_text("idle 1\ncopy daten.tmp kept.bin\nsnap shot.png\nidle 1");
  ASSERT_TRUE(dos_chdir("elsewhere"));
  poll_once();
  write_file("daten.tmp", {4, 5, 6, 7});  // the file as it is at the copy counts
  poll_once();
  dos_chdir("..");

  EXPECT_EQ(read_file("kept.bin"), (std::vector<uint8_t>{4, 5, 6, 7}));
  EXPECT_TRUE(std::filesystem::exists("shot.png"));
  EXPECT_FALSE(std::filesystem::exists("elsewhere/kept.bin"));
  EXPECT_FALSE(std::filesystem::exists("elsewhere/shot.png"));
}

// What a key or drop line hands the program, at its own poll: a drop's
// path is the start folder's, blanks and all, and a new script starts with
// nothing queued.
TEST_F(Headless, KeyAndDropLinesQueueTheirEventAtTheirPoll) {
  input_push_key({KEY_F1, MODIFIER_NONE});
  headless_load_script_text(
      "key ctrl+shift+Z\nidle 1\ndrop some sound.voc  # comment\ndrop /x/y.sam\nkey Esc\nkey enter\nkey pagedown");
  InputEvent event;
  EXPECT_FALSE(input_take(&event)) << "left from before the script";
  poll_once();
  ASSERT_TRUE(input_take(&event));
  EXPECT_EQ(event.kind, INPUT_KEY);
  EXPECT_EQ(event.stroke, (KeyStroke{KEY_Z, MODIFIER_CTRL | MODIFIER_SHIFT}));
  poll_once();
  EXPECT_FALSE(input_take(&event)) << "idle queues nothing";
  poll_once();
  poll_once();
  ASSERT_TRUE(input_take(&event));
  EXPECT_EQ(event.kind, INPUT_DROP);
  EXPECT_EQ(event.host_path, folder.path + "/some sound.voc");
  ASSERT_TRUE(input_take(&event));
  EXPECT_EQ(event.host_path, "/x/y.sam");
  poll_once();
  poll_once();
  poll_once();
  const KeyStroke expected[] = {
      {KEY_ESCAPE, MODIFIER_NONE}, {KEY_RETURN, MODIFIER_NONE}, {KEY_PAGE_DOWN, MODIFIER_NONE}};
  for (const KeyStroke& stroke : expected) {
    ASSERT_TRUE(input_take(&event));
    EXPECT_EQ(event.stroke, stroke);
  }
  EXPECT_FALSE(input_take(&event));
}

// A wheel line moves the pointer where it turns and queues its notches in
// the same poll.
TEST_F(Headless, WheelLinesTurnWhereThePointerGoes) {
  headless_load_script_text(
      "key left\nkey shift+right\nkey home\nkey end\nkey plus\nkey minus\n"
      "wheel 10 20 3\nhwheel 30 40 -2 shift\nwheel 5 6 -1 ctrl+SHIFT\n");
  const KeyStroke keys[] = {{KEY_LEFT, MODIFIER_NONE}, {KEY_RIGHT, MODIFIER_SHIFT}, {KEY_HOME, MODIFIER_NONE},
                            {KEY_END, MODIFIER_NONE},  {KEY_PLUS, MODIFIER_NONE},   {KEY_MINUS, MODIFIER_NONE}};
  InputEvent event;
  for (const KeyStroke& stroke : keys) {
    poll_once();
    ASSERT_TRUE(input_take(&event));
    EXPECT_EQ(event.stroke, stroke);
  }
  const struct {
    int x, y, notches;
    bool sideways;
    uint8_t modifiers;
  } turns[] = {{10, 20, 3, false, MODIFIER_NONE},
               {30, 40, -2, true, MODIFIER_SHIFT},
               {5, 6, -1, false, MODIFIER_CTRL | MODIFIER_SHIFT}};
  for (const auto& turn : turns) {
    const Poll poll = poll_once();
    EXPECT_EQ(poll.x, turn.x);
    EXPECT_EQ(poll.y, turn.y);
    ASSERT_TRUE(input_take(&event));
    ASSERT_EQ(event.kind, INPUT_WHEEL);
    EXPECT_EQ(event.wheel.x, turn.x);
    EXPECT_EQ(event.wheel.y, turn.y);
    EXPECT_EQ(event.wheel.notches, turn.notches);
    EXPECT_EQ(event.wheel.sideways, turn.sideways);
    EXPECT_EQ(event.wheel.modifiers, turn.modifiers);
    EXPECT_FALSE(input_take(&event)) << "one turn a line";
  }
}

TEST_F(Headless, DiskfreeOverridesTheFreeSpaceUntilReal) {
  headless_load_script_text("diskfree 12345\nidle 1\ndiskfree real\nidle 1");
  poll_once();
  EXPECT_EQ(dos_free_space(), 12345u);
  poll_once();
  EXPECT_NE(dos_free_space(), 12345u);
}

// The work folder's figure and every other one apart; a plain line sets both.
// Figures above 4 GiB are kept in full, and the old 32-bit reading of them
// stops at 4 GiB less a byte.
TEST_F(Headless, DiskfreeOfTheWorkFolderOrOfTheTargets) {
  SpareFolder work;
  os_work_folder_use(work.path);
  const struct {
    const char* lines;
    uint64_t work_folder, elsewhere;  // 0: the real figure
  } cases[] = {
      {"diskfree work 11", 11, 0},
      {"diskfree target 22", 0, 22},
      {"diskfree work 11\ndiskfree target 22", 11, 22},
      {"diskfree 33\ndiskfree target real", 33, 0},
      {"diskfree 33\ndiskfree real", 0, 0},
      {"diskfree work 8589934592", 8589934592, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines);
    headless_load_script_text((std::string(c.lines) + "\nidle 1").c_str());
    poll_once();
    const uint64_t in_work = dos_free_bytes_at(work.path + "/daten.tmp");
    const uint64_t elsewhere = dos_free_bytes_at(folder.path + "/DRUM.VOC");
    EXPECT_TRUE(c.work_folder == 0 ? in_work > 1000 : in_work == c.work_folder) << in_work;
    EXPECT_TRUE(c.elsewhere == 0 ? elsewhere > 1000 : elsewhere == c.elsewhere) << elsewhere;
    EXPECT_EQ(dos_free_space_at(work.path + "/daten.tmp"), std::min<uint64_t>(in_work, 0xFFFFFFFF));
    dos_set_free_space_override(-1);
  }
  os_work_folder_use(folder.path);
}

// A bare name the work folder holds is a work file; any other name is a
// file of the program's current folder.
TEST_F(Headless, CopyTakesWorkFilesFromTheWorkFolder) {
  SpareFolder work;
  os_work_folder_use(work.path);
  write_file(work.path + "/daten.tmp", {9, 9});
  write_file("daten.tmp", {1});
  write_file("keep.txt", {2});
  headless_load_script_text("copy daten.tmp work.bin\ncopy keep.txt keep.bin\nidle 1");
  poll_once();
  os_work_folder_use(folder.path);
  EXPECT_EQ(read_file("work.bin"), (std::vector<uint8_t>{9, 9}));
  EXPECT_EQ(read_file("keep.bin"), (std::vector<uint8_t>{2}));
}

// A sound of 40000 samples, each its index modulo 251, handed out in pieces.
size_t pulled = 0;
constexpr size_t SOUND_LENGTH = 40000;
size_t pull_sound(uint8_t* out, size_t capacity, uint32_t* rate) {
  *rate = 11025;
  size_t count = std::min(capacity, SOUND_LENGTH - pulled);
  for (size_t i = 0; i < count; ++i) out[i] = uint8_t((pulled + i) % 251);
  pulled += count;
  return count;
}

TEST_F(Headless, PollsRecordWhatAudioPlaysAndPlayedWritesIt) {
  pulled = 0;
  ASSERT_TRUE(audio_start(pull_sound));
  EXPECT_EQ(headless_audio_drain(100), 100u);
  headless_load_script_text("idle 1\nplayed first.raw\nidle 3\nplayed all.raw\nidle 1");
  poll_once();
  EXPECT_EQ(headless_played().size(), 100 + HEADLESS_SAMPLES_PER_POLL);
  poll_once();
  poll_once();
  poll_once();
  poll_once();

  std::vector<uint8_t> expected(SOUND_LENGTH);
  for (size_t i = 0; i < SOUND_LENGTH; ++i) expected[i] = uint8_t(i % 251);
  EXPECT_EQ(read_file("first.raw").size(), 100 + 2 * HEADLESS_SAMPLES_PER_POLL);
  EXPECT_EQ(read_file("all.raw"), expected);
  EXPECT_EQ(headless_played(), expected);

  audio_stop();
  pulled = 0;  // would play again if the stopped output were still pulled
  EXPECT_EQ(headless_audio_drain(1000), 0u);
}

struct VisibilityCase {
  const char* calls;  // 's' show, 'h' hide, 'r' reset, after a reset
  bool visible;
};

TEST(MouseDriver, ShowAndHideNestLikeTheDriversCounter) {
  const std::vector<VisibilityCase> cases = {
      {"", false},
      {"s", true},
      {"sh", false},
      {"shs", true},
      {"shhs", false},
      {"shhss", true},
      {"hs", false},
      {"hss", true},
      // Shows beyond visible are not counted against later hides.
      {"ss", true},
      {"ssh", false},
      {"sr", false},
      {"shhrs", true},
  };
  for (const VisibilityCase& test : cases) {
    SCOPED_TRACE(test.calls);
    ASSERT_NE(mouse_reset(), 0);
    for (const char* call = test.calls; *call != '\0'; ++call) {
      if (*call == 's') mouse_show();
      if (*call == 'h') mouse_hide();
      if (*call == 'r') mouse_reset();
    }
    EXPECT_EQ(mouse_visible(), test.visible);
  }
}

TEST(MouseDriver, ResetAnswersZeroWithoutADriver) {
  mouse_set_driver_present(false);
  EXPECT_EQ(mouse_reset(), 0);
  mouse_set_driver_present(true);
  EXPECT_NE(mouse_reset(), 0);
}

}  // namespace
