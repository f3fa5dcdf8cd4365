// The keyboard through the headless program: every key does what the click
// it stands for does, with the same boxes, screens, sound and files, and a
// key that comes while a window or a command holds the program waits for
// the main loop.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "control_support.h"
#include "core/editor_state.h"
#include "core/work_files.h"
#include "effect_test_support.h"
#include "effects/effect_commands.h"
#include "platform/graphics.h"
#include "platform/headless/headless.h"
#include "platform/input.h"
#include "platform/mouse.h"
#include "screen/main_screen.h"
#include "screen/messages.h"
#include "shell/main_loop.h"
#include "test_support.h"

namespace {

// A.VOC plays for several polls of the runner; the F files make a second
// page in the dialog (35 files in all).
void write_fixture_files() {
  write_file("A.VOC", voc_file({voc_voice_block(samples_ramp(100000), 165)}));
  write_file("B.VOC", voc_file({voc_voice_block(samples_ramp(3000), 131)}));
  for (int number = 0; number < 33; ++number) {
    char name[16];
    std::snprintf(name, sizeof name, "F%02d.VOC", number);
    write_file(name, voc_file({voc_voice_block(samples_ramp(500 + 10 * number), 165)}));
  }
}

// Port 220, then LADEN on the first file, A.VOC.
constexpr const char* START = "card 220 5\nclick 210 360\nclick 330 415\nidle 1\n";

// Main screen.
#define FILE_LADEN "click 530 435\n"
#define HOEREN "click 50 465\n"
#define HOEREN_SCOPE_UP "click 112 457\n"
#define HOEREN_PUFFER "click 290 465\n"
#define HILFE "click 620 390\n"
#define SPEICHERN "click 530 465\n"
#define SAVE_FORMAT_UP "click 592 457\n"
#define LAUTER "click 170 375\n"
#define MARKE1_LEFT "click 487 322\n"
#define MARKE1_RIGHT "click 552 322\n"
#define MARKE2_LEFT "click 567 322\n"
#define MARKE2_RIGHT "click 632 322\n"
#define LOAD_FORMAT_UP "click 592 427\n"
#define LOAD_FORMAT_DOWN "click 592 442\n"
#define RATE_DOWN_1000 "rclick 592 412\n"
// Error box, help, dialog.
#define WEITER "click 320 134\n"
#define HELP_ENDE "click 140 325\n"
#define LADEN "click 330 415\n"
#define ABBRUCH "click 280 415\n"
#define FILE_PAGE_UP "click 280 400\n"
#define FILE_PAGE_DOWN "click 350 400\n"
#define FILE_ROW(row) "click 300 " #row "\n"
// A question's two buttons.
#define FIRST_BUTTON "click 256 134\n"
#define SECOND_BUTTON "click 384 134\n"

struct KeyCase {
  const char* what;
  const char* before;    // after START, the same for both runs
  const char* by_click;  // the clicks
  const char* by_key;    // the keys that stand for them
  const char* after;     // the same for both runs: what is written out
  std::vector<const char*> outputs;
};

#define SNAP "idle 1\nsnap screen.png\n"

class Keys : public ::testing::Test {
 protected:
  void SetUp() override { write_fixture_files(); }

  // The files a run wrote, read before the next run writes them again.
  std::vector<std::vector<uint8_t>> run_and_read(const std::string& script, const std::vector<const char*>& outputs) {
    const HeadlessRun run = run_headless(folder.path, script);
    EXPECT_EQ(run.exit_code, 0) << run.output;
    std::vector<std::vector<uint8_t>> written;
    for (const char* output : outputs) {
      written.push_back(read_file(folder.path + "/" + output));
      EXPECT_FALSE(written.back().empty()) << output << " was not written";
      std::remove((folder.path + "/" + output).c_str());
    }
    return written;
  }

  ScratchFolder folder;
};

TEST_F(Keys, EachKeyActsAsTheClickItStandsFor) {
  const std::vector<KeyCase> cases = {
      {"F1 opens the help",
       "",
       HILFE,
       "key f1\n",
       "idle 1\nsnap open.png\n" HELP_ENDE "idle 1\nsnap closed.png\n",
       {"open.png", "closed.png"}},
      {"Esc in the help is ENDE", HILFE "idle 1\n", HELP_ENDE, "key escape\n", SNAP, {"screen.png"}},
      {"Space plays the section",
       "",
       HOEREN,
       "key space\n",
       "idle 12\nplayed sound.raw\nsnap screen.png\n",
       {"sound.raw", "screen.png"}},
      {"Space plays the whole sound when Hören says File",
       HOEREN_SCOPE_UP,
       HOEREN,
       "key space\n",
       "idle 12\nplayed sound.raw\nsnap screen.png\n",
       {"sound.raw", "screen.png"}},
      {"Space while playing stops as the right button",
       HOEREN "idle 1\n",
       "rclick 5 5\n",
       "key space\n",
       "idle 12\nplayed sound.raw\nsnap screen.png\n",
       {"sound.raw", "screen.png"}},
      {"Esc while playing stops as the right button",
       HOEREN "idle 1\n",
       "rclick 5 5\n",
       "key escape\n",
       "idle 12\nplayed sound.raw\nsnap screen.png\n",
       {"sound.raw", "screen.png"}},
      {"Ctrl+O is File Laden",
       "",
       FILE_LADEN,
       "key ctrl+o\n",
       "idle 1\nsnap dialog.png\n" FILE_ROW(90) LADEN "idle 1\nsnap loaded.png\ncopy daten.tmp data.tmp\n",
       {"dialog.png", "loaded.png", "data.tmp"}},
      {"Ctrl+S is Speichern",
       LAUTER,
       SPEICHERN,
       "key ctrl+s\n",
       "idle 1\nsnap screen.png\ncopy A.VOC saved.voc\n",
       {"screen.png", "saved.voc"}},
      {"Ctrl+S is refused as Speichern is",
       SAVE_FORMAT_UP,
       SPEICHERN,
       "key ctrl+s\n",
       "idle 1\nsnap box.png\n" WEITER "idle 1\nsnap after.png\n",
       {"box.png", "after.png"}},
      {"Return in an error box is WEITER", HOEREN_PUFFER "idle 1\n", WEITER, "key return\n", SNAP, {"screen.png"}},
      {"Esc in an error box is WEITER", HOEREN_PUFFER "idle 1\n", WEITER, "key escape\n", SNAP, {"screen.png"}},
      {"Esc in the dialog is ABBRUCH", FILE_LADEN, ABBRUCH, "key escape\n", SNAP, {"screen.png"}},
      {"Return in the dialog is LADEN",
       FILE_LADEN FILE_ROW(90),
       LADEN,
       "key return\n",
       "idle 1\nsnap screen.png\ncopy daten.tmp data.tmp\n",
       {"screen.png", "data.tmp"}},
      {"Down selects the next row",
       FILE_LADEN,
       FILE_ROW(90),
       "key down\n",
       "snap dialog.png\n" LADEN SNAP,
       {"dialog.png", "screen.png"}},
      {"Up selects the row before",
       FILE_LADEN FILE_ROW(100),
       FILE_ROW(90),
       "key up\n",
       "snap dialog.png\n" LADEN SNAP,
       {"dialog.png", "screen.png"}},
      {"Up on the first row does nothing", FILE_LADEN, FILE_ROW(80), "key up\n", "snap dialog.png\n", {"dialog.png"}},
      {"Down from the page's last row pages on",
       FILE_LADEN FILE_ROW(370),
       FILE_PAGE_DOWN,
       "key down\n",
       "snap dialog.png\n" LADEN SNAP,
       {"dialog.png", "screen.png"}},
      {"Up from the page's first row pages back",
       FILE_LADEN FILE_PAGE_DOWN,
       FILE_PAGE_UP FILE_ROW(370),
       "key up\n",
       "snap dialog.png\n" LADEN SNAP,
       {"dialog.png", "screen.png"}},
      // Page 1 holds the files 30..34; a click on a row past them keeps the selection.
      {"Down on the last file does nothing",
       FILE_LADEN FILE_PAGE_DOWN FILE_ROW(120),
       FILE_ROW(130),
       "key down\n",
       "snap dialog.png\n",
       {"dialog.png"}},
      {"Page Down pages the files",
       FILE_LADEN FILE_ROW(100),
       FILE_PAGE_DOWN,
       "key pagedown\n",
       "snap dialog.png\n" LADEN SNAP,
       {"dialog.png", "screen.png"}},
      {"Page Up pages back",
       FILE_LADEN FILE_PAGE_DOWN,
       FILE_PAGE_UP,
       "key pageup\n",
       "snap dialog.png\n",
       {"dialog.png"}},
      {"Page Down on the last page does nothing",
       FILE_LADEN FILE_PAGE_DOWN FILE_ROW(90),
       FILE_PAGE_DOWN,
       "key pagedown\n",
       "snap dialog.png\n",
       {"dialog.png"}},
      // The pass that opened the dialog waits for a release after it: one poll.
      {"F1 during the dialog waits for the main loop",
       FILE_LADEN,
       ABBRUCH "idle 1\n" HILFE,
       "key f1\n" ABBRUCH "idle 1\n",
       "idle 2\nsnap help.png\n" HELP_ENDE SNAP,
       {"help.png", "screen.png"}},
      {"Space during the help waits for the main loop",
       HILFE "idle 1\n",
       HELP_ENDE "idle 1\n" HOEREN,
       "key space\n" HELP_ENDE,
       "idle 12\nplayed sound.raw\nsnap screen.png\n",
       {"sound.raw", "screen.png"}},
      {"Ctrl+S while playing waits for the main loop",
       LAUTER HOEREN "idle 1\n",
       "idle 12\n" SPEICHERN,
       "key ctrl+s\nidle 12\n",
       "idle 1\nsnap screen.png\ncopy A.VOC saved.voc\n",
       {"screen.png", "saved.voc"}},
      // The markers' keys click their arrow squares.
      {"Right is Marke 1's right arrow", "", MARKE1_RIGHT, "key right\n", SNAP, {"screen.png"}},
      {"Left is Marke 1's left arrow", MARKE1_RIGHT MARKE1_RIGHT, MARKE1_LEFT, "key left\n", SNAP, {"screen.png"}},
      {"Shift+Left is Marke 2's left arrow", "", MARKE2_LEFT, "key shift+left\n", SNAP, {"screen.png"}},
      {"Shift+Right is Marke 2's right arrow",
       MARKE2_LEFT MARKE2_LEFT,
       MARKE2_RIGHT,
       "key shift+right\n",
       SNAP,
       {"screen.png"}},
      // Only the main screen has a use for the wheel.
      {"a wheel turned in the help is forgotten",
       HILFE "idle 1\n",
       HELP_ENDE,
       "wheel 320 100 3\n" HELP_ENDE,
       SNAP,
       {"screen.png"}},
      {"a wheel turned while playing is forgotten",
       HOEREN "idle 1\n",
       "idle 1\n",
       "wheel 320 100 1\n",
       "idle 12\nplayed sound.raw\nsnap screen.png\n",
       {"sound.raw", "screen.png"}},
      {"a wheel over the panel does nothing",
       "",
       "idle 1\n",
       "wheel 100 400 2\nhwheel 100 400 1\n",
       SNAP,
       {"screen.png"}},
      {"Right in the dialog is File Laden's upper arrow",
       FILE_LADEN FILE_ROW(100),
       LOAD_FORMAT_UP,
       "key right\n",
       "snap dialog.png\n" ABBRUCH SNAP,
       {"dialog.png", "screen.png"}},
      {"Left in the dialog is its lower arrow",
       FILE_LADEN LOAD_FORMAT_UP,
       LOAD_FORMAT_DOWN,
       "key left\n",
       "snap dialog.png\n" LADEN SNAP,
       {"dialog.png", "screen.png"}},
      // A.VOC saved over itself at a lower rate: the question.
      {"Return in a question is its first button (JA)",
       RATE_DOWN_1000 SPEICHERN "idle 1\n",
       FIRST_BUTTON,
       "key return\n",
       "idle 1\nsnap screen.png\ncopy A.VOC saved.voc\n",
       {"screen.png", "saved.voc"}},
      {"Esc in a question is its second button (NEIN)",
       RATE_DOWN_1000 SPEICHERN "idle 1\n",
       SECOND_BUTTON,
       "key escape\n",
       "idle 1\nsnap screen.png\ncopy A.VOC saved.voc\n",
       {"screen.png", "saved.voc"}},
      // Keys the main loop has no use for.
      {"Esc and Return in the main loop do nothing", "", "idle 2\n", "key escape\nkey return\n", SNAP, {"screen.png"}},
      {"the dialog's keys do nothing in the main loop",
       "",
       "idle 4\n",
       "key up\nkey down\nkey pageup\nkey pagedown\n",
       SNAP,
       {"screen.png"}},
      {"letters without Ctrl do nothing", "", "idle 3\n", "key s\nkey o\nkey z\n", SNAP, {"screen.png"}},
      {"Ctrl+Alt+S is not Ctrl+S", LAUTER, "idle 1\n", "key ctrl+alt+s\n", SNAP, {"screen.png"}},
  };
  write_file("A.SAM", {1, 2, 3});  // not ours: Speichern as .SAM is refused
  for (const KeyCase& test : cases) {
    SCOPED_TRACE(test.what);
    const std::string head = std::string(START) + test.before;
    const auto clicked = run_and_read(head + test.by_click + test.after, test.outputs);
    write_fixture_files();  // a save changed A.VOC
    const auto keyed = run_and_read(head + test.by_key + test.after, test.outputs);
    write_fixture_files();
    for (size_t output = 0; output < test.outputs.size(); ++output)
      EXPECT_TRUE(clicked[output] == keyed[output]) << test.outputs[output] << " differs";
  }
}

// What a run of the history keys leaves: the work files, the rate and
// length, and the screen.
struct Outcome {
  std::vector<uint8_t> data, header, screen;
  uint32_t data_length;
  uint8_t time_constant;
  bool operator==(const Outcome&) const = default;
};

// A fresh session each time, in a folder of its own: Lauter on a ramp, and
// whatever the case does before its key.
Outcome run_session(void (*before)(), void (*act)()) {
  ScratchFolder folder;
  editor_state_reset();
  mouse_reset();
  mouse_show();
  draw_main_screen_as_started();
  load_work_data(samples_ramp(5000), 165);
  control_click(CONTROL_LOUDER);
  before();
  headless_load_script_text("idle 1\nclick 320 134\nidle 1\n");  // WEITER, should a box come
  act();
  return {read_file(WORK_DATA_FILE), read_file(WORK_HEADER_FILE),
          std::vector<uint8_t>(gfx_framebuffer(), gfx_framebuffer() + SCREEN_WIDTH * SCREEN_HEIGHT),
          editor.sound.data_length, editor.sound.time_constant};
}

template <uint8_t Modifiers, char Letter>
void press_in_a_pass() {
  input_push_key({static_cast<KeyCode>(KEY_A + (Letter - 'a')), Modifiers});
  main_loop_pass(0, 0, 0);
}

// The pass shows the box of whatever the command left.
template <Control Clicked>
void call_as_a_pass_would() {
  control_click(Clicked);
  if (editor.report.message_code != 0) error_box();
}

void nothing() {}

class HistoryKeys : public WorkDataTest {};

// The keys of the history reach undo and redo through the main loop's
// pass, with the outcome of calling them (once the history is there, an
// undone or redone Lauter).
TEST_F(HistoryKeys, RunUndoAndRedoAsTheirCallsDo) {
  const struct {
    const char* what;
    void (*before)();
    void (*by_key)();
    void (*by_call)();
  } cases[] = {
      {"Ctrl+Z", nothing, press_in_a_pass<MODIFIER_CTRL, 'z'>, call_as_a_pass_would<CONTROL_UNDO>},
      {"Ctrl+Y", [] { control_click(CONTROL_UNDO); }, press_in_a_pass<MODIFIER_CTRL, 'y'>,
       call_as_a_pass_would<CONTROL_REDO>},
      {"Ctrl+Shift+Z", [] { control_click(CONTROL_UNDO); }, press_in_a_pass<MODIFIER_CTRL | MODIFIER_SHIFT, 'z'>,
       call_as_a_pass_would<CONTROL_REDO>},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.what);
    const Outcome by_key = run_session(test.before, test.by_key);
    const Outcome by_call = run_session(test.before, test.by_call);
    EXPECT_TRUE(by_key == by_call);
  }
}

}  // namespace
