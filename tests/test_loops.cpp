// The sound's loop: its keys, the rule by which commands move or clear it,
// undo and redo, the files that keep it (read back by us, by their bytes and
// by SoX), loop playback through the driver's repeat blocks, and the
// converter's --loop.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "card/voice_driver.h"
#include "control_support.h"
#include "core/editor_state.h"
#include "core/history.h"
#include "core/messages.h"
#include "core/work_files.h"
#include "effect_test_support.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "platform/headless/headless.h"
#include "platform/input.h"
#include "platform/open_file.h"
#include "screen_snapshot.h"
#include "shell/dispatch.h"
#include "sound/loading.h"
#include "sound/sound_commands.h"
#include "sound_test_support.h"
#include "test_support.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr int LOOP_LINE_Y = 267;

Bytes slice(const Bytes& bytes, size_t from, size_t to) { return Bytes(bytes.begin() + from, bytes.begin() + to); }

Bytes joined(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

Bytes repeat_block(uint16_t count) {
  return {6, 2, 0, 0, static_cast<uint8_t>(count), static_cast<uint8_t>(count >> 8)};
}
const Bytes REPEAT_END = {7, 0, 0, 0};

// What a loop of the samples looks like in the file Speichern writes as a
// voice file: the part before in the voice data block, the loop between the
// repeat blocks, the rest behind them, continuation blocks after the first.
Bytes looped_voice_file(const Bytes& samples, uint32_t first, uint32_t last, uint8_t time_constant) {
  std::vector<Bytes> blocks;
  bool started = false;
  const auto part = [&](size_t from, size_t to) {
    if (from == to) return;
    const Bytes piece = slice(samples, from, to);
    blocks.push_back(started ? voc_continuation_block(piece) : voc_voice_block(piece, time_constant));
    started = true;
  };
  part(0, first);
  blocks.push_back(repeat_block(0xFFFF));
  part(first, last + 1);
  blocks.push_back(REPEAT_END);
  part(last + 1, samples.size());
  return voc_file(blocks);
}

uint32_t little_32(const Bytes& bytes, size_t at) {
  return bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) | (uint32_t(bytes[at + 3]) << 24);
}

struct SmplLoop {
  bool found;
  uint32_t loops, type, start, end;
};
// The first loop of a RIFF WAV's smpl chunk, read from the bytes.
SmplLoop smpl_of(const Bytes& file) {
  for (size_t at = 12; at + 8 <= file.size();) {
    const uint32_t size = little_32(file, at + 4);
    if (std::memcmp(file.data() + at, "smpl", 4) == 0 && size >= 60) {
      const size_t data = at + 8;
      return {true, little_32(file, data + 28), little_32(file, data + 36 + 4), little_32(file, data + 36 + 8),
              little_32(file, data + 36 + 12)};
    }
    at += 8 + size + (size & 1);
  }
  return {false, 0, 0, 0, 0};
}

void expect_loop(const SoundLoop& loop, bool set, uint32_t first = 0, uint32_t last = 0) {
  EXPECT_EQ(loop.set, set);
  if (set && loop.set) {
    EXPECT_EQ(loop.first, first);
    EXPECT_EQ(loop.last, last);
  }
}

class LoopTest : public WorkDataTest {};

TEST_F(LoopTest, KeysSetTheSectionAsLoopAndClearItAndTheLineShowsIt) {
  const KeyCode l = static_cast<KeyCode>(KEY_A + ('l' - 'a'));
  EXPECT_EQ(control_of_key({l, MODIFIER_CTRL}), CONTROL_LOOP_SET);
  EXPECT_EQ(control_of_key({l, MODIFIER_CTRL | MODIFIER_SHIFT}), CONTROL_LOOP_CLEAR);
  EXPECT_EQ(control_of_key({KEY_SPACE, MODIFIER_SHIFT}), CONTROL_LOOP_PLAY);

  load_work_data(samples_ramp(6390));  // 10 samples a column
  show_whole_view();
  view_set_mark1(100);
  view_set_mark2(200);
  control_click(CONTROL_LOOP_SET);
  expect_loop(editor.sound.loop, true, 1000, 1999);
  EXPECT_TRUE(history_unsaved_changes());
  for (int x : {100, 199}) EXPECT_EQ(gfx_pixel(x, LOOP_LINE_Y), COLOUR_LIGHT_CYAN) << x;
  for (int x : {99, 200}) EXPECT_EQ(gfx_pixel(x, LOOP_LINE_Y), COLOUR_BLACK) << x;
  // It stays under its samples in another view.
  select_samples(1500, 3000);
  zoom_and_draw();
  EXPECT_EQ(gfx_pixel(0, LOOP_LINE_Y), COLOUR_LIGHT_CYAN);
  EXPECT_EQ(gfx_pixel(639, LOOP_LINE_Y), COLOUR_BLACK);

  control_click(CONTROL_LOOP_CLEAR);
  expect_loop(editor.sound.loop, false);
  EXPECT_EQ(gfx_pixel(0, LOOP_LINE_Y), COLOUR_BLACK);
}

enum LoopFate { STAYS, MOVES, GOES };

struct RuleCase {
  const char* name;
  Control control;
  Scope scope;
  uint32_t start, end;  // the section marked
  LoopFate fate;
};

// The loop stands on samples 2000..2999 of 6000; buffer 1 holds 300 samples.
TEST_F(LoopTest, CommandsMoveKeepOrClearTheLoopByWhereTheyChangeTheSamples) {
  const std::vector<RuleCase> cases = {
      {"cut before", CONTROL_CUT, SCOPE_SECTION, 500, 1000, MOVES},
      {"cut up to its first sample", CONTROL_CUT, SCOPE_SECTION, 1000, 2000, MOVES},
      {"cut into it", CONTROL_CUT, SCOPE_SECTION, 2500, 3500, GOES},
      {"cut after", CONTROL_CUT, SCOPE_SECTION, 4000, 4500, STAYS},
      {"insert at its first sample", CONTROL_INSERT_BUFFER, SCOPE_SECTION, 2000, 2100, MOVES},
      {"insert inside", CONTROL_INSERT_BUFFER, SCOPE_SECTION, 2500, 2600, GOES},
      {"insert behind its last sample", CONTROL_INSERT_BUFFER, SCOPE_SECTION, 3000, 3100, STAYS},
      {"append", CONTROL_APPEND_BUFFER, SCOPE_SECTION, 0, 10, STAYS},
      {"overwrite across it", CONTROL_OVERWRITE_BUFFER, SCOPE_SECTION, 2900, 3000, STAYS},
      {"louder across it", CONTROL_LOUDER, SCOPE_SECTION, 1500, 2500, STAYS},
      {"reverse of the whole", CONTROL_REVERSE, SCOPE_WHOLE, 0, 10, STAYS},
      {"faster before", CONTROL_FASTER, SCOPE_SECTION, 0, 1000, MOVES},
      {"slower across it", CONTROL_SLOWER, SCOPE_SECTION, 1500, 2500, GOES},
      {"packing", CONTROL_PACK, SCOPE_SECTION, 0, 10, GOES},
  };
  Bytes buffer(300, 200);
  for (const RuleCase& item : cases) {
    SCOPED_TRACE(item.name);
    load_work_data(samples_ramp(6000), 131);
    write_file("001.tmp", buffer);
    editor.panel.buffer_no[item.control] = 1;
    editor.sound.loop = {true, 2000, 2999};
    select_samples(item.start, item.end);

    run_scoped(item.control, item.scope);

    ASSERT_EQ(editor.report.message_code, MSG_NONE);
    const int64_t shift = int64_t(editor.sound.data_length) - 6000;
    switch (item.fate) {
      case STAYS: expect_loop(editor.sound.loop, true, 2000, 2999); break;
      case MOVES:
        EXPECT_NE(shift, 0);
        expect_loop(editor.sound.loop, true, uint32_t(2000 + shift), uint32_t(2999 + shift));
        break;
      case GOES: expect_loop(editor.sound.loop, false); break;
    }
  }
}

TEST_F(LoopTest, UndoAndRedoBringBackTheLoopOfEachSide) {
  load_work_data(samples_ramp(6000), 131);
  editor.sound.loop = {true, 2000, 2999};
  select_samples(500, 1000);
  control_click(CONTROL_CUT);  // moves it to 1500..2499
  expect_loop(editor.sound.loop, true, 1500, 2499);
  select_samples(2000, 2100);
  control_click(CONTROL_CUT);  // into it: gone
  expect_loop(editor.sound.loop, false);

  control_click(CONTROL_UNDO);
  expect_loop(editor.sound.loop, true, 1500, 2499);
  control_click(CONTROL_UNDO);
  expect_loop(editor.sound.loop, true, 2000, 2999);
  control_click(CONTROL_REDO);
  expect_loop(editor.sound.loop, true, 1500, 2499);
  control_click(CONTROL_REDO);
  expect_loop(editor.sound.loop, false);
  EXPECT_EQ(editor.sound.data_length, 6000u - 500 - 100);
}

struct SavedLoopCase {
  const char* name;
  uint8_t format;       // Speichern's state
  uint8_t load_format;  // File Laden's, to read it back
  bool keeps;           // whether the file holds the loop
};

// Each format saved with a loop at the start, inside and at the end of the
// sound, read back by File Laden and, where SoX reads it, by SoX.
TEST_F(LoopTest, SavedFilesKeepTheLoopWhereTheirFormatHoldsOne) {
  const std::vector<SavedLoopCase> cases = {
      {"LOOP.VOC", 0, 0, true},  {"LOOP.WAV", 2, 2, true},  {"LOOP.IFF", 4, 2, false},
      {"LOOP.RAW", 3, 3, false}, {"LOOP.SAM", 1, 1, false},
  };
  const SoundLoop loops[] = {{true, 0, 99}, {true, 1000, 1999}, {true, 2500, 2999}};
  const Bytes samples = samples_ramp(3000);
  for (const SavedLoopCase& item : cases)
    for (const SoundLoop& loop : loops) {
      SCOPED_TRACE(testing::Message() << item.name << " " << loop.first << ".." << loop.last);
      ScratchFolder inner;
      load_work_data(samples, 131);
      std::snprintf(editor.sound.file_name, sizeof editor.sound.file_name, "%s", item.name);
      choose_file(item.name);
      editor.sound.loop = loop;
      editor.panel.format_save = item.format;

      control_click(CONTROL_SAVE);
      ASSERT_EQ(editor.report.message_code, MSG_NONE);

      const Bytes file = read_file(item.name);
      if (item.format == 0) {
        EXPECT_EQ(file, looped_voice_file(samples, loop.first, loop.last, 131));
      }
      if (item.format == 2) {
        const SmplLoop smpl = smpl_of(file);
        EXPECT_TRUE(smpl.found);
        EXPECT_EQ(smpl.loops, 1u);
        EXPECT_EQ(smpl.type, 0u);  // forward
        EXPECT_EQ(smpl.start, loop.first);
        EXPECT_EQ(smpl.end, loop.last);  // the last sample, inclusive
      }
      if (item.format == 4) {
        EXPECT_EQ(little_32({file[27], file[26], file[25], file[24]}, 0), 0u) << "no repeat part";
      }
      if (sox_available() && (item.format == 0 || item.format == 2 || item.format == 4)) {
        EXPECT_EQ(sox_unsigned_samples(item.name, ""), samples);
      }

      load_work_data(samples_ramp(10), 165);
      editor.sound.loop = {true, 1, 2};  // a load brings the file's loop, or none
      choose_file(item.name);
      ASSERT_EQ(load_attempt_as(item.load_format), MSG_NONE);
      EXPECT_EQ(work_samples(), samples);
      if (item.keeps)
        expect_loop(editor.sound.loop, true, loop.first, loop.last);
      else
        expect_loop(editor.sound.loop, false);
    }
}

// Another writer's repeat pair with a count of its own: its samples load
// once, in file order, and the pair becomes the loop.
TEST_F(LoopTest, AVoiceFilesRepeatPairLoadsAsTheLoop) {
  const Bytes a = samples_ramp(700), b = Bytes(300, 40), c = Bytes(50, 220);
  write_file("PAIR.VOC",
             voc_file({voc_voice_block(a, 131), repeat_block(3), voc_continuation_block(b), REPEAT_END,
                       voc_continuation_block(c), repeat_block(0xFFFF), voc_continuation_block(c), REPEAT_END}));
  choose_file("PAIR.VOC");
  ASSERT_EQ(load_attempt_as(0), MSG_NONE);
  EXPECT_EQ(work_samples(), joined({a, b, c, c}));
  expect_loop(editor.sound.loop, true, 700, 999);  // the first pair
}

// libsndfile reads an AIFF's sustain loop (its MARK and INST chunks).
TEST_F(LoopTest, AnAiffSustainLoopLoadsAsTheLoop) {
  const auto big16 = [](Bytes* bytes, uint32_t value) {
    bytes->push_back(uint8_t(value >> 8));
    bytes->push_back(uint8_t(value));
  };
  const auto big32 = [&](Bytes* bytes, uint32_t value) {
    big16(bytes, value >> 16);
    big16(bytes, value);
  };
  const auto chunk = [&](const char* id, const Bytes& body) {
    Bytes out(id, id + 4);
    big32(&out, uint32_t(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    if (body.size() & 1) out.push_back(0);
    return out;
  };
  const Bytes samples = samples_ramp(1000);
  Bytes comm;
  big16(&comm, 1);
  big32(&comm, 1000);
  big16(&comm, 8);
  // 8000 Hz as an 80-bit float: exponent 16383 + 12, mantissa 8000 << 51.
  big16(&comm, 16383 + 12);
  big32(&comm, 0xFA000000);
  big32(&comm, 0);
  Bytes mark;
  big16(&mark, 2);
  big16(&mark, 1);
  big32(&mark, 100);
  mark.insert(mark.end(), {1, 'a'});
  big16(&mark, 2);
  big32(&mark, 200);
  mark.insert(mark.end(), {1, 'b'});
  Bytes inst = {60, 0, 0, 127, 0, 127, 0, 0};
  big16(&inst, 1);  // sustain loop: forward, markers 1 and 2
  big16(&inst, 1);
  big16(&inst, 2);
  inst.insert(inst.end(), 6, 0);
  Bytes ssnd(8, 0);
  for (uint8_t sample : samples) ssnd.push_back(sample ^ 0x80);
  const Bytes body = joined(
      {{'A', 'I', 'F', 'F'}, chunk("COMM", comm), chunk("MARK", mark), chunk("INST", inst), chunk("SSND", ssnd)});
  write_file("sustain.aiff", chunk("FORM", body));

  choose_file("sustain.aiff");
  ASSERT_EQ(load_attempt_as(2), MSG_NONE);
  EXPECT_EQ(work_samples(), samples);
  expect_loop(editor.sound.loop, true, 100, 199);
}

class LoopPlayTest : public WorkDataTest {
 protected:
  void SetUp() override {
    WorkDataTest::SetUp();
    install_card_and_driver();
    headless_clear_played();
  }
  void TearDown() override {
    voice_terminate();
    WorkDataTest::TearDown();
  }
};

// Shift+Space: the part before the loop once, then the loop round and round
// until Space, Esc or the right button; every poll of the play bar hears
// one poll's worth of samples.
TEST_F(LoopPlayTest, ThePartBeforePlaysOnceThenTheLoopUntilStopped) {
  const Bytes data = samples_ramp(3000);
  const char* stops[] = {"key space", "key escape", "press 10 10 2"};
  for (const char* stop : stops) {
    SCOPED_TRACE(stop);
    load_work_data(data, 131);
    editor.sound.loop = {true, 1000, 1299};
    headless_clear_played();
    headless_load_script_text((std::string("idle 2\n") + stop + "\nidle 100000000").c_str());

    control_click(CONTROL_LOOP_PLAY);

    Bytes expected = slice(data, 0, 1300);
    while (expected.size() < 3 * HEADLESS_SAMPLES_PER_POLL)
      expected.insert(expected.end(), data.begin() + 1000, data.begin() + 1300);
    expected.resize(3 * HEADLESS_SAMPLES_PER_POLL);
    EXPECT_EQ(headless_played(), expected);
    EXPECT_EQ(voice_status.load(), 0);
    EXPECT_FALSE(dos_exists(PLAY_FILE));
    EXPECT_EQ(work_samples(), data);
    input_clear();
  }
}

TEST_F(LoopPlayTest, WithoutALoopNothingPlaysAndTheLineSaysSo) {
  load_work_data(samples_ramp(3000), 131);
  headless_load_script_text("idle 100000000");
  control_click(CONTROL_LOOP_PLAY);
  EXPECT_TRUE(headless_played().empty());
  EXPECT_EQ(editor.report.message_code, MSG_NONE);
  const char* note = "Keine Schleife gesetzt (Strg+L).";
  EXPECT_TRUE(shows_text(gfx_framebuffer(), 320 - int(std::strlen(note)) * 4, 273, note, COLOUR_YELLOW, COLOUR_RED));
}

// A repeat count other than for ever: the driver plays the stretch count + 1
// times, then goes on behind the repeat end.
TEST_F(LoopPlayTest, TheDriverRepeatsAsOftenAsTheCountSays) {
  const Bytes a = Bytes(10, 1), b = Bytes(5, 2), c = Bytes(3, 3);
  write_file("count.voc", voc_file({voc_voice_block(a, 131), repeat_block(2), voc_continuation_block(b), REPEAT_END,
                                    voc_continuation_block(c)}));
  OpenFile file(dos_open("count.voc", "rb"));
  ASSERT_EQ(voice_output(file), 0);
  while (voice_status.load() != 0 && headless_audio_drain(4096) > 0) {
  }
  EXPECT_EQ(headless_played(), joined({a, b, b, b, c}));
}

// The runner as a user meets it: markers clicked, Ctrl+L, Shift+Space, the
// looped output recorded, Space stops; Ctrl+S writes the repeat pair.
TEST(LoopRunnerTest, KeysSetPlayAndSaveTheLoop) {
  ScratchFolder folder;
  const Bytes samples = samples_ramp(6390);  // 10 samples a column
  write_file("T.VOC", voc_file({voc_voice_block(samples, 131)}));
  const HeadlessRun run = run_headless(folder.path,
                                       "card 220 5\nclick 210 360\nidle 1\n"
                                       "click 100 100\nrclick 200 100\nkey ctrl+l\nkey ctrl+s\n"
                                       "key shift+space\nidle 1\nkey space\nplayed looped.raw\n",
                                       "", "", "T.VOC");
  ASSERT_EQ(run.exit_code, 0) << run.output;
  Bytes expected = slice(samples, 0, 2000);
  while (expected.size() < 2 * HEADLESS_SAMPLES_PER_POLL)
    expected.insert(expected.end(), samples.begin() + 1000, samples.begin() + 2000);
  expected.resize(2 * HEADLESS_SAMPLES_PER_POLL);
  EXPECT_EQ(read_file("looped.raw"), expected);
  EXPECT_EQ(read_file("T.VOC"), looped_voice_file(samples, 1000, 1999, 131));
}

// The converter keeps a source's loop and sets one with --loop.
TEST(LoopConvertTest, ConvertKeepsTheSourcesLoopAndTakesLoopOption) {
  ScratchFolder folder;
  const Bytes samples = samples_ramp(3000);
  write_file("looped.voc", looped_voice_file(samples, 1000, 1999, 131));
  write_file("plain.voc", voc_file({voc_voice_block(samples, 131)}));
  const struct {
    const char* arguments;
    const char* written;
    uint32_t first, last;
  } cases[] = {
      {"--to wav looped.voc", "looped.wav", 1000, 1999},
      {"--to wav --loop 10:2999 plain.voc", "plain.wav", 10, 2999},
      {"--to voc -o out --loop 0:0 plain.voc", "out/plain.voc", 0, 0},
  };
  std::filesystem::create_directory("out");
  for (const auto& item : cases) {
    SCOPED_TRACE(item.arguments);
    const RunAnswer answer =
        run_apart(folder.path, std::string("'" TONQUIRL_DESKTOP_BINARY "' convert ") + item.arguments);
    ASSERT_EQ(answer.exit_code, 0) << answer.error;
    const Bytes file = read_file(item.written);
    if (std::string(item.written).find(".wav") != std::string::npos) {
      const SmplLoop smpl = smpl_of(file);
      EXPECT_TRUE(smpl.found);
      EXPECT_EQ(smpl.start, item.first);
      EXPECT_EQ(smpl.end, item.last);
    } else {
      EXPECT_EQ(file, looped_voice_file(samples, item.first, item.last, 131));
    }
  }
  // --rate resamples: the loop stays at the same moments of the sound.
  const RunAnswer faster =
      run_apart(folder.path, "'" TONQUIRL_DESKTOP_BINARY "' convert --to wav --rate 16000 -o out looped.voc");
  ASSERT_EQ(faster.exit_code, 0) << faster.error;
  const Bytes resampled = read_file("out/looped.wav");
  const SmplLoop moved = smpl_of(resampled);
  EXPECT_TRUE(moved.found);
  // 8000 Hz to the time constant nearest 16000 Hz (193, 15873 Hz): 1.984 times the samples.
  EXPECT_NEAR(moved.start, 1984, 2);
  EXPECT_NEAR(moved.end, 3967, 2);

  const RunAnswer beyond =
      run_apart(folder.path, "'" TONQUIRL_DESKTOP_BINARY "' convert --to wav --loop 10:3000 plain.voc");
  EXPECT_EQ(beyond.exit_code, 1);
  EXPECT_NE(beyond.error.find("the loop 10:3000 lies beyond the sound's 3000 samples"), std::string::npos)
      << beyond.error;
  const RunAnswer bad = run_apart(folder.path, "'" TONQUIRL_DESKTOP_BINARY "' convert --loop 20:10 plain.voc");
  EXPECT_EQ(bad.exit_code, 2);
  EXPECT_NE(bad.error.find("no loop START:END: 20:10"), std::string::npos) << bad.error;
}

}  // namespace
