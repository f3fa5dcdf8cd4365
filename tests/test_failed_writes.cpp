// Every command that writes, with the writes failing at the boundaries of
// its own writes, as a full disk and as any other fault: the work file stays
// valid and matches data_length, a sound rebuilt through a scratch file
// survives whole, a saved file is the old or the complete new one, the box
// would say which fault it was, nothing is left behind, and the history
// still takes the sound back step by step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "card/card_detect.h"
#include "card/voice_driver.h"
#include "control_support.h"
#include "core/editor_state.h"
#include "core/history.h"
#include "core/messages.h"
#include "core/work_files.h"
#include "effect_test_support.h"
#include "effects/effect_commands.h"
#include "platform/dos.h"
#include "platform/headless/headless.h"
#include "platform/mouse.h"
#include "platform/portbus.h"
#include "platform/sound_card.h"
#include "sound/sound_commands.h"
#include "sound_test_support.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint32_t SOUND_LENGTH = 60000;
constexpr uint32_t CLIP_LENGTH = 30000;
constexpr uint8_t TIME_CONSTANT = 165;
const char* const LEFT_BEHIND[] = {BUFFER_SCRATCH_FILE, CUT_SCRATCH_FILE, SPEED_SCRATCH_FILE, PLAY_FILE};

// A save's own scratch file, left behind, would start so.
bool save_scratch_left() {
  for (const auto& entry : std::filesystem::directory_iterator("."))
    if (entry.path().filename().string().rfind(".tonquirl-", 0) == 0) return true;
  return false;
}

// What a failed run may leave of the sound.
enum class Keeps {
  old_sound,        // rebuilt through a scratch file: exactly the sound before
  old_or_new,       // the whole sound before or the whole result
  old_or_new_each,  // in place: each sample as before or as in the result
  untouched,        // the command only reads the work file
};

struct WritingCommand {
  const char* name;
  void (*prepare)();
  void (*run)();
  Keeps keeps;
  const char* target;  // a file the command replaces: the old or the new one, or nullptr
};

// Varied enough that every effect changes most samples.
Bytes sound_samples(uint32_t count, uint32_t seed) {
  Bytes samples(count);
  uint32_t state = seed;
  for (uint32_t i = 0; i < count; ++i) {
    state = state * 1103515245u + 12345u;
    samples[i] = static_cast<uint8_t>(127 + static_cast<int>((state >> 16) % 200) - 100);
  }
  return samples;
}

void section(uint32_t start, uint32_t end) { select_samples(start, end); }

// A save may replace a file this run saved before: save it once, then put
// the older contents back.
void saved_before(const char* name, void (*save)()) {
  const Bytes older = read_file(name);
  std::filesystem::remove(name);
  save();
  ASSERT_EQ(editor.report.message_code, MSG_NONE);
  write_file(name, older);
}

const std::vector<WritingCommand>& writing_commands() {
  static const std::vector<WritingCommand> commands = {
      {"Hall File", [] { editor.panel.scope[CONTROL_HALL] = SCOPE_WHOLE; },
       [] { run_scoped(CONTROL_HALL, SCOPE_WHOLE); }, Keeps::old_or_new_each, nullptr},
      {"Hall Ausschnitt", [] {}, [] { run_scoped(CONTROL_HALL, SCOPE_SECTION); }, Keeps::old_or_new_each, nullptr},
      {"Hall Ausschnitt at the end", [] { section(50000, SOUND_LENGTH); },
       [] { run_scoped(CONTROL_HALL, SCOPE_SECTION); }, Keeps::old_or_new_each, nullptr},
      {"Echo File", [] {}, [] { run_scoped(CONTROL_ECHO, SCOPE_WHOLE); }, Keeps::old_or_new_each, nullptr},
      {"Echo Ausschnitt", [] {}, [] { run_scoped(CONTROL_ECHO, SCOPE_SECTION); }, Keeps::old_or_new_each, nullptr},
      {"Raumklang File", [] {}, [] { run_scoped(CONTROL_RAUMKLANG, SCOPE_WHOLE); }, Keeps::old_or_new_each, nullptr},
      {"Raumklang Ausschnitt at the end", [] { section(59000, SOUND_LENGTH); },
       [] { run_scoped(CONTROL_RAUMKLANG, SCOPE_SECTION); }, Keeps::old_or_new_each, nullptr},
      {"Lauter File", [] { editor.panel.scope[CONTROL_LOUDER] = SCOPE_WHOLE; }, [] { control_click(CONTROL_LOUDER); },
       Keeps::old_or_new_each, nullptr},
      {"Lauter Ausschnitt", [] {}, [] { control_click(CONTROL_LOUDER); }, Keeps::old_or_new_each, nullptr},
      {"Leiser File", [] { editor.panel.scope[CONTROL_SOFTER] = SCOPE_WHOLE; }, [] { control_click(CONTROL_SOFTER); },
       Keeps::old_or_new_each, nullptr},
      {"Leiser Ausschnitt", [] {}, [] { control_click(CONTROL_SOFTER); }, Keeps::old_or_new_each, nullptr},
      {"Einblenden File", [] { editor.panel.scope[CONTROL_FADE_IN] = SCOPE_WHOLE; },
       [] { control_click(CONTROL_FADE_IN); }, Keeps::old_or_new_each, nullptr},
      {"Einblenden Ausschnitt", [] {}, [] { control_click(CONTROL_FADE_IN); }, Keeps::old_or_new_each, nullptr},
      {"Ausblenden File", [] { editor.panel.scope[CONTROL_FADE_OUT] = SCOPE_WHOLE; },
       [] { control_click(CONTROL_FADE_OUT); }, Keeps::old_or_new_each, nullptr},
      {"Ausblenden Ausschnitt", [] {}, [] { control_click(CONTROL_FADE_OUT); }, Keeps::old_or_new_each, nullptr},
      {"Glätten", [] {}, [] { control_click(CONTROL_FLATTEN); }, Keeps::old_or_new_each, nullptr},
      {"Rauschfilter File", [] { editor.panel.scope[CONTROL_NOISE_FILTER] = SCOPE_WHOLE; },
       [] { control_click(CONTROL_NOISE_FILTER); }, Keeps::old_or_new_each, nullptr},
      {"Rauschfilter Ausschnitt", [] {}, [] { control_click(CONTROL_NOISE_FILTER); }, Keeps::old_or_new_each, nullptr},
      {"Rückwärts File", [] { editor.panel.scope[CONTROL_REVERSE] = SCOPE_WHOLE; },
       [] { control_click(CONTROL_REVERSE); }, Keeps::old_sound, nullptr},
      {"Rückwärts Ausschnitt, long", [] {}, [] { control_click(CONTROL_REVERSE); }, Keeps::old_or_new_each, nullptr},
      {"Rückwärts Ausschnitt, short", [] { section(100, 5100); }, [] { control_click(CONTROL_REVERSE); },
       Keeps::old_or_new_each, nullptr},
      {"Ausschnitt entfernen", [] {}, [] { control_click(CONTROL_CUT); }, Keeps::old_sound, nullptr},
      {"Langsamer", [] {}, [] { control_click(CONTROL_SLOWER); }, Keeps::old_sound, nullptr},
      {"Schneller", [] {}, [] { control_click(CONTROL_FASTER); }, Keeps::old_sound, nullptr},
      {"Packen", [] {}, [] { control_click(CONTROL_PACK); }, Keeps::old_or_new, nullptr},
      {"Einlesen", [] {}, [] { control_click(CONTROL_STORE_BUFFER); }, Keeps::untouched, "001.tmp"},
      {"Einfügen", [] {}, [] { control_click(CONTROL_INSERT_BUFFER); }, Keeps::old_sound, nullptr},
      {"Übersch. mit", [] {}, [] { control_click(CONTROL_OVERWRITE_BUFFER); }, Keeps::old_sound, nullptr},
      {"Übersch. mit past the end", [] { section(50000, SOUND_LENGTH); },
       [] { control_click(CONTROL_OVERWRITE_BUFFER); }, Keeps::old_sound, nullptr},
      {"Anfügen", [] {}, [] { control_click(CONTROL_APPEND_BUFFER); }, Keeps::old_sound, nullptr},
      {"Ab Mark1 Mix", [] {}, [] { control_click(CONTROL_MIX); }, Keeps::old_or_new_each, nullptr},
      {"Ab Mark1 Mix past the end", [] { section(50000, SOUND_LENGTH); }, [] { control_click(CONTROL_MIX); },
       Keeps::old_or_new_each, nullptr},
      {"File Laden", [] {}, [] { control_click(CONTROL_LOAD); }, Keeps::old_sound, nullptr},
      {"File Laden .SAM", [] { editor.panel.format_load = 1; }, [] { control_click(CONTROL_LOAD); }, Keeps::old_sound,
       nullptr},
      {"File Laden .RAW",
       [] {
         editor.panel.format_load = 3;
         write_file("NEW.RAW", sound_samples(25000, 8));
       },
       [] { control_click(CONTROL_LOAD); }, Keeps::old_sound, nullptr},
      {"File Laden, a 16-bit voice file",
       [] { write_file("NEW.VOC", voc_file({voc_new_voice_block(sound_samples(30000, 9), 22050, 16, 1, 4)})); },
       [] { control_click(CONTROL_LOAD); }, Keeps::old_sound, nullptr},
      // Three polls of the runner's silent microphone, then Esc.
      {"File Laden, a recording", [] { editor.panel.format_load = 4; },
       [] {
         headless_load_script_text("idle 2\nkey escape\nidle 100000000");
         control_click(CONTROL_LOAD);
       },
       Keeps::old_sound, nullptr},
      {"Speichern", [] {}, [] { control_click(CONTROL_SAVE); }, Keeps::untouched, "SOUND.VOC"},
      {"Speichern, a loop in repeat blocks",
       [] {
         editor.sound.loop = {true, 1000, 1999};
       },
       [] { control_click(CONTROL_SAVE); }, Keeps::untouched, "SOUND.VOC"},
      {"Speichern .WAV, a loop in smpl",
       [] {
         editor.panel.format_save = 2;
         editor.sound.loop = {true, 1000, 1999};
         saved_before("SOUND.WAV", [] { control_click(CONTROL_SAVE); });
       },
       [] { control_click(CONTROL_SAVE); }, Keeps::untouched, "SOUND.WAV"},
      {"Speichern .RAW",
       [] {
         editor.panel.format_save = 3;
         saved_before("SOUND.RAW", [] { control_click(CONTROL_SAVE); });
       },
       [] { control_click(CONTROL_SAVE); }, Keeps::untouched, "SOUND.RAW"},
      {"Speichern .IFF",
       [] {
         editor.panel.format_save = 4;
         saved_before("SOUND.IFF", [] { control_click(CONTROL_SAVE); });
       },
       [] { control_click(CONTROL_SAVE); }, Keeps::untouched, "SOUND.IFF"},
      {"Speichern .SAM",
       [] {
         editor.panel.format_save = 1;
         saved_before("SOUND.SAM", [] { control_click(CONTROL_SAVE); });
       },
       [] { control_click(CONTROL_SAVE); }, Keeps::untouched, "SOUND.SAM"},
      {"Speichern Puffer", [] { saved_before("PUFF_001.VOC", [] { control_click(CONTROL_SAVE_BUFFER); }); },
       [] { control_click(CONTROL_SAVE_BUFFER); }, Keeps::untouched, "PUFF_001.VOC"},
      {"Hören File", [] { editor.panel.scope[CONTROL_PLAY] = SCOPE_WHOLE; },
       [] { run_scoped(CONTROL_PLAY, SCOPE_WHOLE); }, Keeps::untouched, nullptr},
      {"Hören Ausschnitt", [] {}, [] { run_scoped(CONTROL_PLAY, SCOPE_SECTION); }, Keeps::untouched, nullptr},
      {"Hören Puffer", [] {}, [] { control_click(CONTROL_PLAY_BUFFER); }, Keeps::untouched, nullptr},
  };
  return commands;
}

// How the writes fail, and the box that says so.
struct FaultCase {
  const char* name;
  DosWriteFault fault;
  uint8_t code;
};
const FaultCase FAULTS[] = {
    {"the disk full", DOS_WRITE_FAULT_DISK_FULL, MSG_DISK_FULL},
    {"any other fault", DOS_WRITE_FAULT_OTHER, MSG_FILE_ERROR},
};

std::vector<size_t> write_sizes;
void record_write(size_t count) { write_sizes.push_back(count); }

// Fails the write that starts at each boundary at once, after its first
// byte, and before its last byte: a half-written field or block shows there.
std::vector<int64_t> failure_points(const std::vector<size_t>& sizes) {
  std::vector<int64_t> points;
  int64_t start = 0;
  for (size_t size : sizes) {
    for (int64_t offset : {int64_t{0}, int64_t{1}, static_cast<int64_t>(size) - 1})
      if (offset >= 0 && offset < static_cast<int64_t>(size) && (points.empty() || points.back() < start + offset))
        points.push_back(start + offset);
    start += static_cast<int64_t>(size);
  }
  return points;
}

struct Outcome {
  Bytes work_file;
  Bytes header_file;
  uint32_t data_length;
  uint8_t time_constant;
  Bytes target;
  bool target_exists;
};

Outcome outcome_now(const char* target) {
  Outcome outcome{read_file(WORK_DATA_FILE),
                  read_file(WORK_HEADER_FILE),
                  editor.sound.data_length,
                  editor.sound.time_constant,
                  {},
                  false};
  if (target != nullptr && dos_exists(target)) {
    outcome.target = read_file(target);
    outcome.target_exists = true;
  }
  return outcome;
}

bool same_sound(const Outcome& a, const Outcome& b) {
  return a.work_file == b.work_file && a.header_file == b.header_file && a.data_length == b.data_length &&
         a.time_constant == b.time_constant;
}

// After a failure the sound may have changed or not, and the history kept
// a step of the command or not; whichever it was, each undo gives back a
// sound there was, the one before the command and then the first one. A
// step of the command is kept exactly when the sound changed, and the step
// beneath it stays unless the history had to be given up.
void expect_undo_restores(const Outcome& before, const Outcome& first) {
  const bool changed = !same_sound(outcome_now(nullptr), before);
  const size_t depth = history_undo_depth();
  editor.report.message_code = MSG_NONE;
  if (changed) {
    ASSERT_EQ(depth, 2u) << "no step of a command that changed the sound";
    control_click(CONTROL_UNDO);
    EXPECT_EQ(editor.report.message_code, MSG_NONE);
    EXPECT_TRUE(same_sound(outcome_now(nullptr), before)) << "undo of the failed command";
  } else {
    ASSERT_LE(depth, 1u) << "a step of a command that changed nothing";
  }
  if (!history_can_undo()) return;
  control_click(CONTROL_UNDO);
  EXPECT_EQ(editor.report.message_code, MSG_NONE);
  EXPECT_TRUE(same_sound(outcome_now(nullptr), first)) << "undo of the step beneath";
}

Bytes samples_of(const Bytes& work_file) {
  if (work_file.size() < 33) return {};
  return Bytes(work_file.begin() + 32, work_file.end() - 1);
}

::testing::AssertionResult each_sample_old_or_new(const Bytes& now, const Bytes& before, const Bytes& after) {
  for (size_t i = 0; i < now.size(); ++i) {
    const bool old = i < before.size() && now[i] == before[i];
    const bool result = i < after.size() && now[i] == after[i];
    const bool padding = i >= before.size() && now[i] == 127;
    if (!old && !result && !padding) return ::testing::AssertionFailure() << "sample " << i << " is " << int(now[i]);
  }
  return ::testing::AssertionSuccess();
}

// The write that meets the limit: one that only changes bytes within a
// sector the file has lands whole or not at all, any other stores the bytes
// up to the limit.
TEST(WriteLimit, ASectorTheFileHasIsWrittenWholeOrNotAtAll) {
  const struct {
    const char* what;
    int64_t position;
    size_t count;
    size_t stored;
  } cases[] = {
      {"a length field", 27, 3, 0},
      {"the last bytes of the file", 996, 4, 0},
      {"across a sector boundary", 510, 4, 1},
      {"past the end of the file", 998, 4, 1},
  };
  ScratchFolder folder;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Bytes old_bytes(1000, 0x11);
    write_file("sector.tmp", old_bytes);
    DosFile* file = dos_open("sector.tmp", "rb+");
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(dos_seek(file, c.position, DOS_SEEK_SET));
    dos_fail_writes_after(1);
    const Bytes new_bytes(c.count, 0x22);
    EXPECT_EQ(dos_write(file, new_bytes.data(), c.count), c.stored);
    dos_fail_writes_after(-1);
    EXPECT_FALSE(dos_close(file));
    const Bytes now = read_file("sector.tmp");
    Bytes expected = old_bytes;
    expected.resize(std::max<size_t>(old_bytes.size(), c.position + c.stored), 0);
    for (size_t i = 0; i < c.stored; ++i) expected[c.position + i] = 0x22;
    EXPECT_EQ(now, expected);
  }
}

class FailedWrites : public WorkDataTest {
 protected:
  void SetUp() override {
    WorkDataTest::SetUp();
    install_card_and_driver();
  }
  void TearDown() override {
    dos_set_write_observer(nullptr);
    voice_terminate();
    WorkDataTest::TearDown();
  }

  // The same starting point for every run: the sound, a step of Leiser
  // behind it, a clip buffer, older saved files, files to load, the section
  // 3000..50000.
  void prepare(const WritingCommand& command) {
    // Emptying a file that has unwritten data waits for the disk on some
    // file systems; removing it does not.
    for (const auto& entry : std::filesystem::directory_iterator(folder.path)) std::filesystem::remove(entry);
    editor_state_reset();
    mouse_reset();
    mouse_show();
    editor.panel.buffer_no[CONTROL_STORE_BUFFER] = editor.panel.buffer_no[CONTROL_INSERT_BUFFER] =
        editor.panel.buffer_no[CONTROL_OVERWRITE_BUFFER] = 1;
    editor.panel.buffer_no[CONTROL_PLAY_BUFFER] = editor.panel.buffer_no[CONTROL_SAVE_BUFFER] =
        editor.panel.buffer_no[CONTROL_MIX] = editor.panel.buffer_no[CONTROL_APPEND_BUFFER] = 1;
    load_work_data(sound_samples(SOUND_LENGTH, 1), TIME_CONSTANT);
    first = outcome_now(nullptr);
    section(100, 600);
    control_click(CONTROL_SOFTER);
    write_file("001.tmp", sound_samples(CLIP_LENGTH, 2));
    write_file("SOUND.VOC", voc_file({voc_voice_block(sound_samples(77, 3), 131)}));
    write_file("SOUND.SAM", sound_samples(55, 4));
    write_file("PUFF_001.VOC", voc_file({voc_voice_block(sound_samples(66, 5), 140)}));
    write_file("NEW.VOC", voc_file({voc_voice_block(sound_samples(45000, 6), 156)}));
    write_file("NEW.SAM", sound_samples(35000, 7));
    choose_file("SOUND.VOC");
    std::snprintf(editor.sound.file_name, sizeof editor.sound.file_name, "SOUND.VOC");
    section(3000, 50000);
    command.prepare();
    headless_clear_played();
    // LADEN for the file dialog (NEW.VOC or NEW.SAM comes first), then the
    // polls of the play bar.
    headless_load_script_text("click 330 415\nidle 100000000");
  }

  Outcome first;  // the sound before the step of Leiser
};

TEST_F(FailedWrites, EveryWritingCommandSurvivesAFailureAtEveryWriteBoundary) {
  size_t cases_tried = 0;
  std::printf("%-34s %9s %6s %7s\n", "command", "bytes", "writes", "points");
  for (const WritingCommand& command : writing_commands()) {
    SCOPED_TRACE(command.name);
    prepare(command);
    const Outcome before = outcome_now(command.target);
    const std::string path_before = editor.sound.file_path;
    const std::string host_path_before = editor.sound.host_path;
    write_sizes.clear();
    dos_set_write_observer(record_write);
    command.run();
    dos_set_write_observer(nullptr);
    ASSERT_EQ(editor.report.message_code, MSG_NONE) << "the run without a failure fails";
    const Outcome after = outcome_now(command.target);
    const std::vector<int64_t> points = failure_points(write_sizes);
    int64_t total = 0;
    for (size_t size : write_sizes) total += static_cast<int64_t>(size);
    std::printf("%-34s %9lld %6zu %7zu\n", command.name, static_cast<long long>(total), write_sizes.size(),
                points.size());
    ASSERT_FALSE(points.empty());

    for (int64_t point : points) {
      for (const FaultCase& fault : FAULTS) {
        SCOPED_TRACE(testing::Message() << "writes fail after " << point << " of " << total << " bytes, "
                                        << fault.name);
        prepare(command);
        dos_fail_writes_after(point, fault.fault);
        command.run();
        dos_fail_writes_after(-1);
        ++cases_tried;

        EXPECT_EQ(editor.report.message_code, fault.code);
        EXPECT_TRUE(work_file_consistent());
        const Outcome now = outcome_now(command.target);
        const Bytes samples = samples_of(now.work_file);
        switch (command.keeps) {
          case Keeps::old_sound:
            EXPECT_EQ(now.data_length, before.data_length);
            EXPECT_TRUE(samples == samples_of(before.work_file)) << "the sound before is lost";
            break;
          case Keeps::old_or_new:
            EXPECT_TRUE(samples == samples_of(before.work_file) || samples == samples_of(after.work_file));
            break;
          case Keeps::old_or_new_each:
            EXPECT_TRUE(now.data_length == before.data_length || now.data_length == after.data_length);
            EXPECT_TRUE(each_sample_old_or_new(samples, samples_of(before.work_file), samples_of(after.work_file)));
            break;
          case Keeps::untouched: EXPECT_TRUE(samples == samples_of(before.work_file)) << "the sound changed"; break;
        }
        EXPECT_TRUE(now.header_file == before.header_file) << "kopf.tmp changed";
        EXPECT_EQ(std::string(editor.sound.file_path), path_before);
        EXPECT_EQ(std::string(editor.sound.host_path), host_path_before);
        if (command.target != nullptr) {
          EXPECT_TRUE(now.target_exists);
          EXPECT_TRUE(now.target == before.target || now.target == after.target)
              << command.target << " is neither the old nor the new file";
        }
        for (const char* name : LEFT_BEHIND) EXPECT_FALSE(dos_exists(name)) << name << " left behind";
        EXPECT_FALSE(save_scratch_left());
        EXPECT_TRUE(mouse_visible());
        EXPECT_LT(editor.view.mark1_x, editor.view.mark2_x);
        EXPECT_LE(editor.view.view_end, editor.sound.data_length);
        expect_undo_restores(before, first);
      }
    }
  }
  std::printf("failed-write cases tried: %zu\n", cases_tried);
}

}  // namespace
