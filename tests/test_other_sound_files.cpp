// The sound files of other programs through the commands: File Laden in the
// third load format, its progress line and refusals, and Speichern as WAV
// with its names, refusals and the round trip of an 8-bit WAV.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "control_support.h"
#include "core/editor_state.h"
#include "core/history.h"
#include "core/hooks.h"
#include "core/messages.h"
#include "core/time_constants.h"
#include "core/work_files.h"
#include "effect_test_support.h"
#include "formats/format_table.h"
#include "formats/sndfile/sound_import.h"
#include "import_test_support.h"
#include "platform/dos.h"
#include "platform/headless/headless.h"
#include "platform/input.h"
#include "platform/mouse.h"
#include "screen/messages.h"
#include "screen/wave_view.h"
#include "screen_snapshot.h"
#include "shell/program_end.h"
#include "shell/startup.h"
#include "sound/sound_commands.h"
#include "sound_test_support.h"
#include "test_support.h"

namespace {

using Bytes = std::vector<uint8_t>;
namespace fs = std::filesystem;

constexpr uint8_t OTHER_FORMAT = 2;
#define LADEN "click 330 415\n"

bool scratch_files_left() {
  for (const auto& entry : fs::directory_iterator("."))
    if (entry.path().filename().string().rfind(".tonquirl-", 0) == 0) return true;
  return dos_exists(BUFFER_SCRATCH_FILE) || dos_exists(CUT_SCRATCH_FILE);
}

// Every message the progress line shows, drawn as the program draws it.
std::vector<std::string> progress_shown;
void progress_show_recorded(const char* text) {
  progress_shown.push_back(text);
  progress_show(text);
}

class OtherSoundFiles : public WorkDataTest {
 protected:
  void SetUp() override {
    WorkDataTest::SetUp();
    editor.panel.format_load = OTHER_FORMAT;
    editor.panel.format_save = OTHER_FORMAT;
  }
  void TearDown() override {
    sound_import_set_dither(true);
    sound_import_set_sample_limit(0);
    editor_hooks_install();
    WorkDataTest::TearDown();
  }
  // A sound loaded from OLD.VOC, which a refused load must leave as it is.
  void old_sound() {
    load_work_data(samples_ramp(100), 131);
    choose_file("OLD.VOC");
    std::snprintf(editor.sound.file_name, sizeof editor.sound.file_name, "OLD.VOC");
  }
  // File Laden, LADEN on the first file the dialog lists in the current
  // folder.
  void load_first_listed() {
    editor.dialog.folder[0] = '\0';
    headless_load_script_text(LADEN);
    control_click(CONTROL_LOAD);
  }
};

struct KindCase {
  const char* name;
  const char* sox_options;  // the file's format, before its name
  uint8_t time_constant;
  SoundFacts holds;  // kept for a save over it
};

// Each kind through File Laden, each alone in its folder: the work files as
// our own voice file would give them, with the samples the import makes,
// the rate of the time constant, the host file's names, what the file
// holds, and the progress line while it worked.
TEST_F(OtherSoundFiles, EachKindLoadsThroughFileLaden) {
  if (!sox_available()) GTEST_SKIP() << "sox is not on PATH";
  std::vector<KindCase> cases = {
      {"stereo.wav", "-r 44100 -b 16 -c 2", 212, {2, 16, 44100, false}},
      {"deep.aiff", "-r 48000 -b 24 -c 2", 212, {2, 24, 48000, false}},
      {"phone.flac", "-r 8000 -b 16 -c 1", 131, {1, 16, 8000, true}},
      {"voice.ogg", "-r 32000 -c 2", 212, {2, 16, 32000, true}},
      {"Bytes.WAV", "-r 8000 -b 8 -e unsigned -c 1", 131, {1, 8, 8000, false}},
  };
  if (sox_writes_mp3()) cases.push_back({"song.mp3", "-r 44100 -c 2", 212, {2, 16, 44100, true}});
  for (const KindCase& item : cases) {
    SCOPED_TRACE(item.name);
    ScratchFolder inner;
    old_sound();
    ASSERT_TRUE(sox_run(std::string("-n ") + item.sox_options + " '" + item.name + "' synth 0.5 sine 300 sine 1250"));
    const Imported imported = import_file(inner.path + "/" + item.name);
    ASSERT_EQ(imported.code, MSG_NONE);
    progress_shown.clear();
    core_hooks_install({progress_show_recorded, progress_clear, program_end});

    load_first_listed();
    editor_hooks_install();

    EXPECT_EQ(editor.report.message_code, MSG_NONE);
    EXPECT_EQ(progress_shown, std::vector<std::string>{IMPORT_PROGRESS.text});
    EXPECT_EQ(editor.sound.time_constant, item.time_constant);
    EXPECT_EQ(editor.sound.sample_rate, rate_from_tc(item.time_constant));
    EXPECT_EQ(editor.sound.data_length, imported.sample_count);
    EXPECT_EQ(work_samples(), imported.samples);
    EXPECT_EQ(read_file(WORK_DATA_FILE)[VOC_TC_OFFSET], item.time_constant);
    EXPECT_EQ(read_file(WORK_HEADER_FILE), voc_header());
    EXPECT_TRUE(work_file_consistent());
    const std::string short_name = dos_short_name(inner.path.c_str(), item.name);
    EXPECT_EQ(std::string(editor.sound.file_name), short_name);
    EXPECT_EQ(std::string(editor.sound.host_path), inner.path + "/" + item.name);
    EXPECT_EQ(std::string(editor.sound.file_path), dos_path_here(short_name.c_str()));
    const SoundFacts& facts = editor.sound.file_facts;
    EXPECT_EQ(facts.channels, item.holds.channels);
    EXPECT_EQ(facts.bits, item.holds.bits);
    EXPECT_EQ(facts.rate, item.holds.rate);
    EXPECT_EQ(facts.compressed, item.holds.compressed);
    EXPECT_FALSE(scratch_files_left());
  }
}

struct RefusalCase {
  const char* what;
  Bytes file;
  void (*prepare)();
  uint8_t code;
};

// 419431 frames at 100 Hz play as 16,777,240 samples at 4000 Hz; 1000
// samples at 8000 Hz need 1033 bytes of room and one more.
TEST_F(OtherSoundFiles, RefusalsChangeNothing) {
  const Bytes small = wav_file(samples_ramp(1000), 8000);
  const Bytes ogg = read_file(TONQUIRL_SOURCE_DIR "/tests/fuzz/corpus_import/tones.ogg");
  ASSERT_GT(ogg.size(), 1000u);
  const std::vector<RefusalCase> cases = {
      {"bytes libsndfile cannot read", Bytes(3000, 'x'), [] {}, MSG_UNKNOWN_FORMAT},
      // libvorbis keeps a piece of memory of such a file for good (see
      // tests/lsan_suppressions.txt).
      {"an Ogg cut short in its headers", Bytes(ogg.begin(), ogg.begin() + 1000), [] {}, MSG_UNKNOWN_FORMAT},
      {"an empty file", {}, [] {}, MSG_UNKNOWN_FORMAT},
      {"a header without samples' format", Bytes(small.begin(), small.begin() + 16), [] {}, MSG_UNKNOWN_FORMAT},
      {"more samples than a sound may have", wav_file(samples_ramp(419431), 100), [] {}, MSG_TOO_LONG},
      {"more samples than the limit while it streams", small, [] { sound_import_set_sample_limit(999); }, MSG_TOO_LONG},
      {"room for the samples and the block, not one byte more", small, [] { dos_set_free_space_override(1033); },
       MSG_DISK_FULL},
      {"a write fails", small, [] { dos_fail_writes_after(500); }, MSG_FILE_ERROR},
      {"the disk fills up", small, [] { dos_fail_writes_after(500, DOS_WRITE_FAULT_DISK_FULL); }, MSG_DISK_FULL},
  };
  for (const RefusalCase& item : cases) {
    SCOPED_TRACE(item.what);
    ScratchFolder inner;
    old_sound();
    write_file("sound.wav", item.file);
    const SoundSnapshot before = sound_now();
    item.prepare();

    load_first_listed();
    dos_fail_writes_after(-1);
    dos_set_free_space_override(-1);
    sound_import_set_sample_limit(0);

    EXPECT_EQ(editor.report.message_code, item.code);
    EXPECT_TRUE(same_sound(sound_now(), before)) << "the sound and its names stay";
    EXPECT_EQ(history_undo_depth(), 0u);
    EXPECT_FALSE(scratch_files_left());
  }
}

TEST_F(OtherSoundFiles, OneByteMoreRoomLoads) {
  old_sound();
  write_file("sound.wav", wav_file(samples_ramp(1000), 8000));
  dos_set_free_space_override(1034);
  load_first_listed();
  EXPECT_EQ(editor.report.message_code, MSG_NONE);
  EXPECT_EQ(work_samples(), samples_ramp(1000));
}

// An 8-bit WAV at a rate the card plays comes back from File Laden and
// Speichern as the same file, whoever wrote it; one of sox's with the same
// samples, in the same file form.
TEST_F(OtherSoundFiles, AnEightBitWavLoadsAndSavesUnchanged) {
  Bytes samples = samples_ramp(3001);
  samples[0] = 0;
  samples[1] = 255;
  const std::vector<std::pair<const char*, uint32_t>> files = {{"loop.wav", 8000}, {"LOOP.WAV", 10989}};
  for (const auto& [name, rate] : files) {
    SCOPED_TRACE(name);
    ScratchFolder inner;
    old_sound();
    const Bytes original = wav_file(samples, rate);
    write_file(name, original);
    load_first_listed();
    ASSERT_EQ(editor.report.message_code, MSG_NONE);
    write_file(name, {});  // the save must write every byte itself

    control_click(CONTROL_SAVE);

    EXPECT_EQ(editor.report.message_code, MSG_NONE);
    EXPECT_EQ(read_file(name), original);
    EXPECT_FALSE(scratch_files_left());
  }
  if (!sox_available()) GTEST_SKIP() << "sox is not on PATH";
  ScratchFolder inner;
  old_sound();
  ASSERT_TRUE(sox_run("-n -r 8000 -b 8 -e unsigned -c 1 sox.wav synth 0.7 whitenoise vol 0.9"));
  const Bytes theirs = sox_unsigned_samples("sox.wav", "");
  load_first_listed();
  ASSERT_EQ(editor.report.message_code, MSG_NONE);
  control_click(CONTROL_SAVE);
  EXPECT_EQ(editor.report.message_code, MSG_NONE);
  EXPECT_EQ(sox_unsigned_samples("sox.wav", ""), theirs);
  EXPECT_EQ(read_file("sox.wav"), wav_file(theirs, 8000));
}

// Speichern over the loaded file asks first where the file holds more than
// the save keeps: NEIN (Esc) writes nothing; JA (Return) writes, and the
// file then holds only what the save kept, so the next save does not ask.
TEST_F(OtherSoundFiles, SpeichernAsksBeforeReplacingTheLoadedFileWithLess) {
  if (!sox_available()) GTEST_SKIP() << "sox is not on PATH";
  const struct {
    const char* what;
    const char* sox_options;  // nullptr: an 8-bit WAV of our own
    const char* name;
    uint8_t load_format;
    uint8_t save_format;
    void (*prepare)();
    bool asked;
  } cases[] = {
      {"a 16-bit stereo WAV at 44.1 kHz saved as WAV", "-r 44100 -b 16 -c 2", "song.wav", 2, 2, [] {}, true},
      {"a u-law WAV saved as WAV", "-r 8000 -e u-law -c 1", "phone.wav", 2, 2, [] {}, true},
      {"a FLAC file with a .wav name", "-r 8000 -b 16 -c 1 -t flac", "flac.wav", 2, 2, [] {}, true},
      {"an 8-bit mono WAV at a card rate", nullptr, "bytes.wav", 2, 2, [] {}, false},
      {"a 16-bit WAV saved as VOC beside it", "-r 44100 -b 16 -c 2", "song.wav", 2, 0, [] {}, false},
      {"a voice file saved as it came", "-r 11025 -b 8 -e unsigned -c 1", "tone.voc", 0, 0, [] {}, false},
      {"a voice file saved at a lower rate", "-r 11025 -b 8 -e unsigned -c 1", "tone.voc", 0, 0,
       [] { act(rate_down, MOUSE_RIGHT); }, true},
      {"a sample file saved as one", nullptr, "drum.sam", 1, 1, [] {}, false},
  };
  mouse_set_close_handler([](CloseKind) {
    ADD_FAILURE() << "the question stayed open";
    std::abort();
  });
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchFolder inner;
    old_sound();
    if (c.sox_options != nullptr)
      ASSERT_TRUE(sox_run(std::string("-n ") + c.sox_options + " " + c.name + " synth 0.2 sine 300"));
    else
      write_file(c.name, std::string(c.name) == "drum.sam" ? samples_ramp(500) : wav_file(samples_ramp(500), 8000));
    editor.panel.format_load = c.load_format;
    editor.panel.format_save = c.save_format;
    load_first_listed();
    ASSERT_EQ(editor.report.message_code, MSG_NONE);
    c.prepare();
    const Bytes original = read_file(c.name);
    // Whether the question took the key that answers it; what it showed
    // goes to question.png.
    const auto save_answering = [](KeyCode key) {
      const KeyStroke answer{key, MODIFIER_NONE};
      std::remove("question.png");
      headless_load_script_text("snap question.png\nidle 5\n");
      input_push_key(answer);
      control_click(CONTROL_SAVE);
      const bool asked = input_take_key_of(&answer, 1).key == KEY_NONE;
      input_clear();
      return asked;
    };

    EXPECT_EQ(save_answering(KEY_ESCAPE), c.asked);

    EXPECT_EQ(editor.report.message_code, MSG_NONE);
    if (c.asked) {
      const std::vector<uint8_t> question = read_snapshot("question.png");
      ASSERT_FALSE(question.empty());
      EXPECT_TRUE(shows_text(question.data(), 208, 115, " Original überschreiben ?   ", COLOUR_YELLOW, COLOUR_RED));
      EXPECT_TRUE(shows_text(question.data(), 248, 131, "JA", COLOUR_YELLOW, COLOUR_BLUE));
      EXPECT_TRUE(shows_text(question.data(), 368, 131, "NEIN", COLOUR_YELLOW, COLOUR_BLUE));
      EXPECT_EQ(read_file(c.name), original) << "NEIN writes nothing";
      EXPECT_TRUE(save_answering(KEY_RETURN));
      EXPECT_NE(read_file(c.name), original) << "JA writes";
      EXPECT_FALSE(save_answering(KEY_RETURN)) << "the file holds what the save kept";
    }
    EXPECT_FALSE(scratch_files_left());
  }
  mouse_set_close_handler(nullptr);
}

struct SaveCase {
  const char* what;
  const char* loaded;  // the host name the sound came from
  void (*prepare)();
  uint8_t code;
  const char* target;  // the file that holds the WAV, or keeps what it held
};

const Bytes SOMEONE_ELSES = wav_file(samples_ramp(50), 8000);

// The WAV goes beside the loaded file under its name, its extension in
// the loaded name's letter case; what is not the sound's is refused and
// kept.
TEST_F(OtherSoundFiles, SpeichernWritesTheWavBesideTheLoadedFile) {
  const std::vector<SaveCase> cases = {
      {"beside a voice file", "DRUM.VOC", [] {}, MSG_NONE, "DRUM.WAV"},
      {"small letters stay small", "drum.voc", [] {}, MSG_NONE, "drum.wav"},
      {"a long name with blanks", "long name.aiff", [] {}, MSG_NONE, "long name.wav"},
      {"over the loaded WAV itself", "drum.wav", [] { write_file("drum.wav", SOMEONE_ELSES); }, MSG_NONE, "drum.wav"},
      {"a WAV of that name that is not the sound's", "DRUM.VOC", [] { write_file("DRUM.WAV", SOMEONE_ELSES); },
       MSG_FILE_EXISTS, "DRUM.WAV"},
      {"the same in other letters", "DRUM.VOC", [] { write_file("drum.wav", SOMEONE_ELSES); }, MSG_FILE_EXISTS,
       "drum.wav"},
      {"the loaded WAV, read-only", "drum.wav",
       [] {
         write_file("drum.wav", SOMEONE_ELSES);
         chmod("drum.wav", 0444);
       },
       MSG_FILE_ERROR, "drum.wav"},
      {"no room where it goes", "DRUM.VOC", [] { dos_set_free_space_override(100); }, MSG_DISK_FULL, "DRUM.WAV"},
  };
  const Bytes samples = samples_ramp(2000);
  for (const SaveCase& item : cases) {
    SCOPED_TRACE(item.what);
    ScratchFolder inner;
    load_work_data(samples, 165);
    item.prepare();
    choose_file(item.loaded);
    const bool existed = fs::exists(item.target);

    control_click(CONTROL_SAVE);
    dos_set_free_space_override(-1);

    EXPECT_EQ(editor.report.message_code, item.code);
    if (item.code == MSG_NONE) {
      EXPECT_EQ(read_file(item.target), wav_file(samples, 10989));
    } else if (existed) {
      EXPECT_EQ(read_file(item.target), SOMEONE_ELSES);
    } else {
      EXPECT_FALSE(fs::exists(item.target));
    }
    EXPECT_FALSE(scratch_files_left());
  }
}

}  // namespace
