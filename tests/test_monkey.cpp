// Random clicks and keys on a loaded sound: seeded, reproducible polls fed
// to the main loop, now and then with a key of the keyboard's table, a turn
// of the wheel or a dropped file queued before the pass or an undo or a redo between passes, with what must hold after
// every pass checked each time. Modal windows inside a pass are closed by a fixed script, of clicks or of keys; should
// one stay open, the script runs out and the run stops loudly with its seed and click.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "card/card_detect.h"
#include "card/voice_driver.h"
#include "control_support.h"
#include "core/editor_state.h"
#include "core/messages.h"
#include "core/work_files.h"
#include "effect_test_support.h"
#include "platform/dos.h"
#include "platform/headless/headless.h"
#include "platform/input.h"
#include "platform/mouse.h"
#include "platform/portbus.h"
#include "platform/sound_card.h"
#include "screen/main_screen.h"
#include "shell/dispatch.h"
#include "shell/main_loop.h"
#include "sound_test_support.h"

namespace {

struct Poll {
  uint16_t buttons;
  int x, y;
};

// Room for a few million bytes keeps the sound from growing without end.
constexpr int64_t FREE_SPACE = 3000000;
constexpr size_t SOUND_LENGTH = 20000;
const char* const SCRATCH_FILES[] = {BUFFER_SCRATCH_FILE, CUT_SCRATCH_FILE, SPEED_SCRATCH_FILE, PLAY_FILE};
// A save's scratch file starts so.
constexpr const char* SAVE_SCRATCH_PREFIX = ".tonquirl-";

enum ClosingBy { CLOSING_BY_CLICKS, CLOSING_BY_KEYS };

// WEITER of the error box, ABBRUCH (or LADEN) of the file dialog, ENDE of the
// help window, the first button of a question (ENDE with unsaved changes, JA
// to overwrite the loaded file) and the right button that stops playback;
// or the keys that stand for them: Return for LADEN, Esc for all the rest
// (a question's second button: ZURÜCK, NEIN).
std::string closing_script(bool load_from_dialog, ClosingBy closing) {
  std::string script = "release\nidle 2\n";
  for (int round = 0; round < 3; ++round) {
    const bool laden = round == 0 && load_from_dialog;
    if (closing == CLOSING_BY_KEYS) {
      script += laden ? "key return\nkey escape\n" : "key escape\nkey escape\n";
      continue;
    }
    script += "click 320 134\n";
    script += laden ? "click 330 415\n" : "click 280 415\n";
    script += "click 140 325\nclick 256 134\nrclick 5 5\n";
  }
  return script;
}

// Every key of the keyboard's table: the main loop's and those of the
// windows over it, which the main loop passes over.
std::vector<KeyStroke> table_keys() {
  std::vector<KeyStroke> keys;
  for (const ControlRow& row : CONTROLS)
    for (const KeyStroke& key : row.keys)
      if (key.key != KEY_NONE) keys.push_back(key);
  for (KeyCode key : {KEY_ESCAPE, KEY_RETURN, KEY_UP, KEY_DOWN, KEY_LEFT, KEY_RIGHT, KEY_PAGE_UP, KEY_PAGE_DOWN})
    keys.push_back({key, MODIFIER_NONE});
  return keys;
}

// What comes before a pass's poll besides it.
enum QueuedKind { QUEUED_NOTHING, QUEUED_KEY, QUEUED_DROP, QUEUED_WHEEL };
struct Queued {
  QueuedKind kind;
  KeyStroke stroke;
  WheelTurn wheel;
  ClosingBy closing;
  bool with_click;  // the pass's poll is a click too, else no button
};

uint32_t current_seed = 0;
int current_click = 0;
Poll current_poll{};
Queued current_queued{};

[[noreturn]] void modal_window_stayed_open(CloseKind) {
  std::fprintf(stderr,
               "monkey seed %u click %d (buttons %d at %d,%d, queued %d key %d+%d): a modal window did not close\n",
               current_seed, current_click, current_poll.buttons, current_poll.x, current_poll.y, current_queued.kind,
               current_queued.stroke.key, current_queued.stroke.modifiers);
  std::abort();
}

// A small generator of our own, so that a seed means the same clicks everywhere.
struct Random {
  uint64_t state;
  uint32_t below(uint32_t bound) {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<uint32_t>((state >> 33) % bound);
  }
};

// Left, right or both; anywhere, but mostly on the panel.
Poll random_poll(Random& random) {
  const uint32_t button_roll = random.below(20);
  const uint16_t buttons = button_roll < 12 ? 1 : button_roll < 17 ? 2 : 3;
  const int x = static_cast<int>(random.below(640));
  const int y = random.below(10) < 7 ? 300 + static_cast<int>(random.below(180)) : static_cast<int>(random.below(480));
  return {buttons, x, y};
}

// A few notches either way, plainly, with Shift or sideways; mostly over
// the waveform.
WheelTurn random_wheel(Random& random) {
  const int x = static_cast<int>(random.below(640));
  const int y = random.below(10) < 8 ? static_cast<int>(random.below(264)) : static_cast<int>(random.below(480));
  const int notches = static_cast<int>(random.below(4)) + 1;
  const uint32_t how = random.below(4);
  return {x, y, random.below(2) == 0 ? notches : -notches, how == 3, how == 2 ? MODIFIER_SHIFT : MODIFIER_NONE};
}

// One pass in four queues a key (every key of the table alike), a turn of
// the wheel or, more rarely, drops the session's sound; the clicks come
// from a generator of their own, so a seed clicks as it did before keys
// were pressed.
Queued random_queued(Random& random, const std::vector<KeyStroke>& keys) {
  Queued queued{QUEUED_NOTHING, {KEY_NONE, MODIFIER_NONE}, {}, CLOSING_BY_CLICKS, true};
  const uint32_t roll = random.below(20);
  if (roll < 3) {
    queued.kind = QUEUED_KEY;
    queued.stroke = keys[random.below(static_cast<uint32_t>(keys.size()))];
  } else if (roll == 3) {
    queued.kind = QUEUED_DROP;
  } else if (roll == 4) {
    queued.kind = QUEUED_WHEEL;
    queued.wheel = random_wheel(random);
  }
  queued.closing = random.below(2) == 0 ? CLOSING_BY_CLICKS : CLOSING_BY_KEYS;
  queued.with_click = queued.kind == QUEUED_NOTHING || random.below(2) == 0;
  return queued;
}

// What must hold after every pass.
::testing::AssertionResult editor_consistent() {
  if (editor.report.message_code != MSG_NONE)
    return ::testing::AssertionFailure() << "message_code " << int(editor.report.message_code) << " after the pass";
  std::ifstream file(WORK_DATA_FILE, std::ios::binary | std::ios::ate);
  if (!file) return ::testing::AssertionFailure() << "no daten.tmp";
  const int64_t length = static_cast<int64_t>(file.tellg());
  if (length != static_cast<int64_t>(editor.sound.data_length) + 33)
    return ::testing::AssertionFailure() << "daten.tmp is " << length << " bytes, data_length "
                                         << editor.sound.data_length;
  uint8_t field[3] = {};
  char last = 1;
  file.seekg(VOC_LENGTH_OFFSET);
  file.read(reinterpret_cast<char*>(field), 3);
  file.seekg(length - 1);
  file.get(last);
  const uint32_t block_length = field[0] | (field[1] << 8) | (field[2] << 16);
  if (block_length != editor.sound.data_length + 2)
    return ::testing::AssertionFailure() << "length field " << block_length << ", data_length "
                                         << editor.sound.data_length;
  if (last != 0) return ::testing::AssertionFailure() << "last byte " << int(last);
  for (const char* name : SCRATCH_FILES)
    if (dos_exists(name)) return ::testing::AssertionFailure() << name << " left behind";
  for (const auto& entry : std::filesystem::directory_iterator("."))
    if (entry.path().filename().string().rfind(SAVE_SCRATCH_PREFIX, 0) == 0)
      return ::testing::AssertionFailure() << entry.path() << " left behind";
  if (editor.view.mark1_x >= editor.view.mark2_x)
    return ::testing::AssertionFailure() << "markers " << editor.view.mark1_x << " / " << editor.view.mark2_x;
  // Anzeige Ausschnitt in a sound shorter than the width may take a view
  // past its end; no view is turned round.
  if (editor.view.view_start > editor.view.view_end)
    return ::testing::AssertionFailure() << "view " << editor.view.view_start << ".." << editor.view.view_end;
  if (editor.view.section_length < 0)
    return ::testing::AssertionFailure() << "section length " << editor.view.section_length;
  if (!mouse_visible()) return ::testing::AssertionFailure() << "pointer hidden";
  return ::testing::AssertionSuccess();
}

class Monkey : public WorkDataTest {
 protected:
  void SetUp() override {
    WorkDataTest::SetUp();
    install_card_and_driver();
    mouse_set_close_handler(modal_window_stayed_open);
  }
  void TearDown() override {
    mouse_set_close_handler(nullptr);
    voice_terminate();
    WorkDataTest::TearDown();
  }

  // A sound loaded from SOUND.VOC in the current folder, the main screen drawn.
  void start_session() {
    for (const auto& entry : std::filesystem::directory_iterator(folder.path)) std::filesystem::remove(entry);
    editor_state_reset();
    quit_requested = false;
    mouse_reset();
    mouse_show();
    draw_main_screen_as_started();
    const std::vector<uint8_t> samples = samples_ramp(SOUND_LENGTH);
    write_file("SOUND.VOC", voc_file({voc_voice_block(samples, 165)}));
    load_work_data(samples, 165);
    choose_file("SOUND.VOC");
    std::snprintf(editor.sound.file_name, sizeof editor.sound.file_name, "SOUND.VOC");
    dos_set_free_space_override(FREE_SPACE);
  }

  ::testing::AssertionResult pass(const Poll& click, bool load_from_dialog, const Queued& queued) {
    const Poll poll = queued.with_click ? click : Poll{0, click.x, click.y};
    current_poll = poll;
    current_queued = queued;
    headless_clear_played();
    // A new script also empties the queue: each pass starts from nothing queued.
    headless_load_script_text(closing_script(load_from_dialog, queued.closing).c_str());
    if (queued.kind == QUEUED_KEY) input_push_key(queued.stroke);
    if (queued.kind == QUEUED_DROP) input_push_drop(folder.path + "/SOUND.VOC");
    if (queued.kind == QUEUED_WHEEL) input_push_wheel(queued.wheel);
    main_loop_pass(poll.buttons, poll.x, poll.y);
    quit_requested = false;  // ENDE would end the program; the session goes on
    return editor_consistent();
  }

  // Between two passes, as the main loop runs it.
  ::testing::AssertionResult history_step(bool undo) {
    (undo ? [] { control_click(CONTROL_UNDO); } : [] { control_click(CONTROL_REDO); })();
    return editor_consistent();
  }
};

// Five seeds of a thousand clicks each; TONQUIRL_MONKEY_SEEDS=N runs seeds 1..N
// for a longer search.
std::vector<uint32_t> monkey_seeds() {
  const char* wanted = std::getenv("TONQUIRL_MONKEY_SEEDS");
  const int count = wanted != nullptr && std::atoi(wanted) > 0 ? std::atoi(wanted) : 5;
  std::vector<uint32_t> seeds;
  for (int seed = 1; seed <= count; ++seed) seeds.push_back(static_cast<uint32_t>(seed));
  return seeds;
}

TEST_F(Monkey, RandomClicksAndKeysKeepTheWorkFileConsistent) {
  constexpr int CLICKS_PER_SEED = 1000;
  const std::vector<uint32_t> seeds = monkey_seeds();
  const std::vector<KeyStroke> keys = table_keys();
  int clicks = 0, keys_pressed = 0, drops = 0, wheels = 0;
  for (uint32_t seed : seeds) {
    start_session();
    current_seed = seed;
    Random random{seed};
    Random queue_random{seed * 7919ull + 17};
    uint32_t longest = editor.sound.data_length;
    int length_changes = 0;
    int steps = 0;
    for (current_click = 1; current_click <= CLICKS_PER_SEED; ++current_click) {
      if (random.below(8) == 0) {
        const bool undo = random.below(3) != 0;
        ASSERT_TRUE(history_step(undo)) << "seed " << seed << " before click " << current_click << ": "
                                        << (undo ? "undo" : "redo");
        ++steps;
      }
      const Poll poll = random_poll(random);
      const bool load_from_dialog = random.below(4) == 0;
      const Queued queued = random_queued(queue_random, keys);
      const uint32_t length_before = editor.sound.data_length;
      ASSERT_TRUE(pass(poll, load_from_dialog, queued))
          << "seed " << seed << " click " << current_click << ": buttons " << poll.buttons << " at " << poll.x << ","
          << poll.y << (queued.with_click ? "" : " (not clicked)") << ", queued " << queued.kind << " key "
          << int(queued.stroke.key) << "+" << int(queued.stroke.modifiers);
      ++clicks;
      keys_pressed += queued.kind == QUEUED_KEY;
      drops += queued.kind == QUEUED_DROP;
      wheels += queued.kind == QUEUED_WHEEL;
      length_changes += editor.sound.data_length != length_before;
      if (editor.sound.data_length > longest) longest = editor.sound.data_length;
    }
    std::printf("monkey seed %u: %d clicks, %d undos or redos, %d length changes, longest %u, last %u samples\n", seed,
                CLICKS_PER_SEED, steps, length_changes, longest, editor.sound.data_length);
  }
  std::printf("monkey: %d passes over %zu seeds, %d with a key, %d with a drop, %d with a wheel\n", clicks,
              seeds.size(), keys_pressed, drops, wheels);
}

}  // namespace
