// Speichern: the files written for other programs, read back by sox and by
// our own loader, and the old file kept when a save fails.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "control_support.h"
#include "core/editor_state.h"
#include "core/messages.h"
#include "core/work_files.h"
#include "effect_test_support.h"
#include "formats/sam_file.h"
#include "formats/voc_format.h"
#include "import_test_support.h"
#include "platform/dos.h"
#include "platform/mouse.h"
#include "sound/loading.h"
#include "sound/sound_commands.h"
#include "sound_test_support.h"

namespace {

using Bytes = std::vector<uint8_t>;

// What `soxi -FLAG` says of the file, without the line end.
std::string soxi(const std::string& path, const char* flag) {
  std::string answer;
  FILE* pipe = popen(("soxi " + std::string(flag) + " '" + path + "' 2>/dev/null").c_str(), "r");
  if (pipe == nullptr) return answer;
  char piece[256];
  while (std::fgets(piece, sizeof piece, pipe) != nullptr) answer += piece;
  pclose(pipe);
  while (!answer.empty() && (answer.back() == '\n' || answer.back() == '\r')) answer.pop_back();
  return answer;
}

// A save's own scratch file, left behind, would start so.
bool scratch_file_left() {
  for (const auto& entry : std::filesystem::directory_iterator("."))
    if (entry.path().filename().string().rfind(".tonquirl-", 0) == 0) return true;
  return false;
}

// The voice file we expect: the standard header, the blocks, the terminator.
Bytes voice_file_of(const Bytes& samples, uint8_t time_constant, uint32_t block_samples) {
  std::vector<Bytes> blocks;
  for (size_t offset = 0; offset < samples.size(); offset += block_samples) {
    const size_t end = std::min(samples.size(), offset + block_samples);
    blocks.push_back(voc_voice_block(Bytes(samples.begin() + offset, samples.begin() + end), time_constant));
  }
  if (blocks.empty()) blocks.push_back(voc_voice_block({}, time_constant));
  return voc_file(blocks);
}

void load_named(const Bytes& samples, const char* name) {
  load_work_data(samples, 165);
  std::snprintf(editor.sound.file_name, sizeof editor.sound.file_name, "%s", name);
  choose_file(name);
}

void write_buffer(int number, const Bytes& samples) {
  char name[16];
  std::snprintf(name, sizeof name, "%03d.tmp", number);
  write_file(name, samples);
}

class SavingTest : public WorkDataTest {};

TEST_F(SavingTest, WorkDataBecomesOneVoiceBlockUnderTheCurrentRate) {
  for (size_t count : {size_t{0}, size_t{1}, size_t{1000}, size_t{70000}}) {
    SCOPED_TRACE(count);
    const Bytes samples = samples_ramp(count);
    load_named(samples, "DRUM.VOC");
    set_sample_rate(8000);  // moved with the arrows: "daten.tmp" still says 165
    editor.panel.format_save = 0;

    control_click(CONTROL_SAVE);

    EXPECT_EQ(editor.report.message_code, MSG_NONE);
    EXPECT_EQ(read_file("DRUM.VOC"), voc_file({voc_voice_block(samples, 131)}));
    EXPECT_FALSE(scratch_file_left());
    EXPECT_TRUE(mouse_visible());
    const ReadBack back = read_back_voc("DRUM.VOC");
    EXPECT_EQ(back.check, VOC_OK);
    EXPECT_TRUE(back.split);
    EXPECT_EQ(back.samples, samples);
    EXPECT_EQ(back.rate, 8000);
  }
}

TEST_F(SavingTest, AtariSampleIsTheSamplesWithTheirTopBitFlipped) {
  const Bytes samples = samples_ramp(45000);
  load_named(samples, "DRUM.VOC");
  editor.panel.format_save = 1;
  control_click(CONTROL_SAVE);
  EXPECT_EQ(editor.report.message_code, MSG_NONE);
  EXPECT_EQ(read_file("DRUM.SAM"), sign_flipped(samples));
}

struct TargetCase {
  const char* loaded;
  uint8_t format;
  const char* existing;  // a host file there before, or nullptr
  const char* written;   // the host file that holds the save
};

TEST_F(SavingTest, TargetIsTheLoadedFileWithTheFormatsExtension) {
  const std::vector<TargetCase> cases = {
      {"DRUM.VOC", 0, nullptr, "DRUM.VOC"},
      {"DRUM.VOC", 1, nullptr, "DRUM.SAM"},
      {"KICK.SAM", 0, nullptr, "KICK.VOC"},
      {"NOISE", 1, nullptr, "NOISE.SAM"},
      {"DRUM.VOC", 0, "DRUM.VOC", "DRUM.VOC"},
      // The loaded file found by its DOS name is the one replaced.
      {"DRUM.VOC", 0, "drum.voc", "drum.voc"},
      // The host name, not its alias, with the extension in the letters of
      // the name's own.
      {"einsehen lang.voc", 1, nullptr, "einsehen lang.sam"},
      {"drum.voc", 1, nullptr, "drum.sam"},
      {"Drum.Voc", 1, nullptr, "Drum.SAM"},
      {"Drum.Voc", 0, "Drum.Voc", "Drum.Voc"},
      {"noise", 1, nullptr, "noise.sam"},
      {"take 2.final.voc", 1, nullptr, "take 2.final.sam"},
      {"DRUM.VOC", 3, nullptr, "DRUM.RAW"},
      {"drum.voc", 4, nullptr, "drum.iff"},
      {"DRUM.RAW", 3, "DRUM.RAW", "DRUM.RAW"},
  };
  const Bytes samples = samples_ramp(500);
  for (const TargetCase& item : cases) {
    SCOPED_TRACE(testing::Message() << item.loaded << " as " << int(item.format));
    ScratchFolder inner;
    if (item.existing != nullptr) write_file(item.existing, Bytes(20, 0x55));
    load_named(samples, item.loaded);
    editor.panel.format_save = item.format;

    control_click(CONTROL_SAVE);

    EXPECT_EQ(editor.report.message_code, MSG_NONE);
    // The time constant is the loaded one (165, shown as 11000 Hz).
    const Bytes written = read_file(item.written);
    switch (item.format) {
      case 0: EXPECT_EQ(written, voc_file({voc_voice_block(samples, 165)})); break;
      case 1: EXPECT_EQ(written, sign_flipped(samples)); break;
      case 3: EXPECT_EQ(written, samples); break;
      default: EXPECT_EQ(std::string(written.begin(), written.begin() + 4), "FORM"); break;
    }
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
      const std::string name = entry.path().filename().string();
      if (name != WORK_DATA_FILE && name != WORK_HEADER_FILE) ++files;
    }
    EXPECT_EQ(files, 1u) << "only the saved file beside the work files";
  }
}

TEST_F(SavingTest, BufferBecomesPuffVocInBlocksOf16378) {
  for (size_t count : {size_t{0}, size_t{1000}, size_t{16379}, size_t{40000}}) {
    SCOPED_TRACE(count);
    const Bytes samples = samples_ramp(count);
    load_work_data(samples_ramp(100), 131);
    // A rate whose time constant gives it back exactly (11000 would come back as 11100).
    set_sample_rate(10000);
    write_buffer(12, samples);
    editor.panel.buffer_no[CONTROL_SAVE_BUFFER] = 12;

    control_click(CONTROL_SAVE_BUFFER);

    EXPECT_EQ(editor.report.message_code, MSG_NONE);
    EXPECT_EQ(read_file("PUFF_012.VOC"), voice_file_of(samples, 156, 16378));
    EXPECT_FALSE(scratch_file_left());
    EXPECT_TRUE(mouse_visible());
    const ReadBack back = read_back_voc("PUFF_012.VOC");
    EXPECT_EQ(back.check, VOC_OK);
    EXPECT_EQ(back.samples, samples);
    EXPECT_EQ(back.rate, 10000);
  }
}

struct WrittenFile {
  const char* name;
  uint8_t format;           // of Speichern; 0xFF: the clip buffer
  const char* sox_options;  // what sox is told before the file's name
  const char* sox_rate;     // what soxi says of its rate; "" for none in the file
  uint8_t load_format;      // of File Laden, to load it back
  uint8_t time_constant;    // it loads back at
};

// sox reads every kind of file we write to exactly our samples, and so does
// our own File Laden.
TEST_F(SavingTest, SoxAndFileLadenReadEverySavedFileToOurSamples) {
  if (!sox_available()) GTEST_SKIP() << "sox is not on PATH";
  const Bytes samples = samples_ramp(40001);  // an odd count: IFF pads its chunk
  const std::vector<WrittenFile> files = {
      {"DRUM.VOC", 0, "", "10989", 0, 165}, {"DRUM.SAM", 1, "-t s8 -r 12500 -c 1", "", 1, SAM_TIME_CONSTANT},
      {"DRUM.WAV", 2, "", "10989", 2, 165}, {"DRUM.RAW", 3, "-t u8 -r 10989 -c 1", "", 3, 165},
      {"DRUM.IFF", 4, "", "10989", 2, 165}, {"PUFF_005.VOC", 0xFF, "", "10989", 0, 165},
  };
  load_named(samples, "DRUM.VOC");
  write_buffer(5, samples);
  editor.panel.buffer_no[CONTROL_SAVE_BUFFER] = 5;
  for (const WrittenFile& file : files) {
    editor.panel.format_save = file.format;
    control_click(file.format == 0xFF ? CONTROL_SAVE_BUFFER : CONTROL_SAVE);
    ASSERT_EQ(editor.report.message_code, MSG_NONE) << file.name;
  }
  for (const WrittenFile& file : files) {
    SCOPED_TRACE(file.name);
    EXPECT_EQ(sox_unsigned_samples(file.name, file.sox_options), samples);
    if (file.sox_rate[0] != '\0') {
      EXPECT_EQ(soxi(file.name, "-r"), file.sox_rate);
    }
    load_work_data(samples_ramp(10), 165);
    choose_file(file.name);
    ASSERT_EQ(load_attempt_as(file.load_format), MSG_NONE);
    EXPECT_EQ(work_samples(), samples);
    EXPECT_EQ(editor.sound.time_constant, file.time_constant);
  }
}

struct RoundTrip {
  const char* file;           // SoX writes it
  const char* sox_options;    // its format, for writing and reading it
  uint8_t load_format;        // File Laden's state
  uint8_t save_format;        // Speichern's state
  const char* saved;          // what Speichern writes
  const char* saved_options;  // for SoX to read that
};

// What SoX writes loads with SoX's samples, and comes back to SoX the same.
TEST_F(SavingTest, RawAndAmigaIffRoundTripThroughSox) {
  if (!sox_available()) GTEST_SKIP() << "sox is not on PATH";
  const std::vector<RoundTrip> trips = {
      {"in.8svx", "-r 8000 -b 8 -e signed -c 1", 2, 4, "in.iff", ""},
      {"in.raw", "-t u8 -r 8000 -c 1", 3, 3, "in.raw", "-t u8 -r 8000 -c 1"},
  };
  for (const RoundTrip& trip : trips) {
    SCOPED_TRACE(trip.file);
    ScratchFolder inner;
    ASSERT_TRUE(sox_run(std::string("-n ") + trip.sox_options + " " + trip.file + " synth 0.3 sine 300 sine 1250"));
    const Bytes theirs =
        sox_unsigned_samples(trip.file, std::string(trip.sox_options).rfind("-t", 0) == 0 ? trip.sox_options : "");
    load_work_data(samples_ramp(10), 131);  // the rate field shows 8000 Hz
    choose_file(trip.file);
    ASSERT_EQ(load_attempt_as(trip.load_format), MSG_NONE);
    EXPECT_EQ(editor.sound.time_constant, 131);
    EXPECT_EQ(work_samples(), theirs);
    editor.panel.format_save = trip.save_format;
    control_click(CONTROL_SAVE);
    ASSERT_EQ(editor.report.message_code, MSG_NONE);
    EXPECT_EQ(sox_unsigned_samples(trip.saved, trip.saved_options), theirs);
    if (trip.saved_options[0] == '\0') {
      EXPECT_EQ(soxi(trip.saved, "-r"), "8000");
    }
  }
}

struct RefusalCase {
  const char* name;
  Control control;
  bool buffer_exists;
  int64_t free_above_figure;  // free space minus (samples + 50)
  uint8_t code;
};

TEST_F(SavingTest, RefusalsWriteNothing) {
  const std::vector<RefusalCase> cases = {
      {"file, exactly the figure", CONTROL_SAVE, true, 0, MSG_DISK_FULL},
      {"file, one more", CONTROL_SAVE, true, 1, MSG_NONE},
      {"buffer missing", CONTROL_SAVE_BUFFER, false, 1000, MSG_NO_BUFFER},
      {"buffer, exactly the figure", CONTROL_SAVE_BUFFER, true, 0, MSG_DISK_FULL},
      {"buffer, one more", CONTROL_SAVE_BUFFER, true, 1, MSG_NONE},
  };
  const Bytes samples = samples_ramp(3000);
  for (const RefusalCase& item : cases) {
    SCOPED_TRACE(item.name);
    ScratchFolder inner;
    load_named(samples, "DRUM.VOC");
    editor.panel.buffer_no[CONTROL_SAVE_BUFFER] = 9;
    if (item.buffer_exists) write_buffer(9, samples);
    dos_set_free_space_override(3000 + 50 + item.free_above_figure);

    control_click(item.control);

    EXPECT_EQ(editor.report.message_code, item.code);
    const char* target = item.control == CONTROL_SAVE ? "DRUM.VOC" : "PUFF_009.VOC";
    EXPECT_EQ(dos_exists(target), item.code == MSG_NONE);
    EXPECT_FALSE(scratch_file_left());
  }
}

struct InterruptCase {
  const char* name;
  Control control;
  uint8_t format;
  const char* loaded;
  const char* target;  // the loaded file, or one this run saved before
};

TEST_F(SavingTest, FailedWriteKeepsThePreviousFile) {
  const std::vector<InterruptCase> cases = {
      {"voice file", CONTROL_SAVE, 0, "DRUM.VOC", "DRUM.VOC"},
      {"Atari sample", CONTROL_SAVE, 1, "DRUM.SAM", "DRUM.SAM"},
      {"buffer", CONTROL_SAVE_BUFFER, 0, "DRUM.VOC", "PUFF_002.VOC"},
      {"raw samples", CONTROL_SAVE, 3, "DRUM.RAW", "DRUM.RAW"},
      {"Amiga IFF", CONTROL_SAVE, 4, "DRUM.IFF", "DRUM.IFF"},
  };
  const Bytes samples = samples_ramp(50000);
  const Bytes previous = voc_file({voc_voice_block(samples_ramp(77), 131)});
  const struct {
    DosWriteFault fault;
    uint8_t code;
  } faults[] = {{DOS_WRITE_FAULT_OTHER, MSG_FILE_ERROR}, {DOS_WRITE_FAULT_DISK_FULL, MSG_DISK_FULL}};
  for (const InterruptCase& item : cases) {
    for (const auto& fault : faults) {
      for (int64_t budget : {0, 20, 40000}) {
        SCOPED_TRACE(testing::Message() << item.name << ", writes fail after " << budget << " with fault "
                                        << int(fault.fault));
        write_file(item.loaded, previous);  // a loaded file exists when it is loaded
        load_named(samples, item.loaded);
        editor.panel.format_save = item.format;
        write_buffer(2, samples);
        editor.panel.buffer_no[CONTROL_SAVE_BUFFER] = 2;
        if (item.control == CONTROL_SAVE_BUFFER) control_click(CONTROL_SAVE_BUFFER);
        write_file(item.target, previous);
        const Bytes work_file = read_file(WORK_DATA_FILE);
        dos_fail_writes_after(budget, fault.fault);

        control_click(item.control);
        dos_fail_writes_after(-1);

        EXPECT_EQ(editor.report.message_code, fault.code);
        EXPECT_EQ(read_file(item.target), previous);
        EXPECT_FALSE(scratch_file_left());
        EXPECT_EQ(read_file(WORK_DATA_FILE), work_file);
        EXPECT_TRUE(mouse_visible());
      }
    }
  }
}

}  // namespace
