// `tonquirl convert` as a user runs it, without a display: the exit codes,
// one line per refused file, the targets it writes and refuses, the
// effects done by the editor's own commands, and runs side by side.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "control_support.h"
#include "core/editor_state.h"
#include "core/work_files.h"
#include "effect_test_support.h"
#include "sound_test_support.h"
#include "test_support.h"

namespace {

using Bytes = std::vector<uint8_t>;

const Bytes RAMP = samples_ramp(3000);

// Runs the built program through a shell. The arguments go in unquoted, so the shell splits them
// into words and an empty string names no FILE. An empty tmpdir leaves TMPDIR as the tests have
// it.
RunAnswer convert(const std::string& folder, const std::string& arguments, const std::string& tmpdir = "") {
  const std::string environment = tmpdir.empty() ? "" : "TMPDIR='" + tmpdir + "' ";
  return run_apart(folder, environment + "'" TONQUIRL_DESKTOP_BINARY "' convert " + arguments);
}

// The samples of a voice file we wrote: one block behind the header.
Bytes voice_samples(const Bytes& file) {
  // 32 bytes stand before the samples and one behind them. A file shorter than 33 would put the
  // range's begin past its end; it gives no samples instead, and the caller's size check fails.
  if (file.size() < 33) return {};
  return Bytes(file.begin() + 32, file.end() - 1);
}

class ConvertTest : public ::testing::Test {
 protected:
  void SetUp() override {
    write_file(here("drum.voc"), voc_file({voc_voice_block(RAMP, 131)}));
    // 500 samples at another time constant, under an upper-case name: its target takes an
    // upper-case extension too, KICK.RAW and not KICK.raw.
    write_file(here("KICK.VOC"), voc_file({voc_voice_block(Bytes(500, 90), 165)}));
    write_file(here("packed.voc"), voc_file({voc_voice_block(RAMP, 131, 1)}));
    write_file(here("notes.txt"), Bytes(100, 'x'));
    write_file(here("bytes.raw"), RAMP);
    // SetUp also runs between table rows. On a folder that is there already create_directory
    // returns false and does not throw.
    std::filesystem::create_directory(here("out"));
  }
  std::string here(const std::string& name) const { return folder.path + "/" + name; }
  ScratchFolder folder;
};

struct ConvertCase {
  const char* arguments;
  // 0 when the files were converted, 1 when at least one file was refused, 2 when the command line
  // itself was not accepted and nothing was converted.
  int exit_code;
  // Pieces that must occur somewhere in the text, in whatever order. An empty list is stricter:
  // standard error must then be empty.
  std::vector<const char*> error;    // in standard error
  std::vector<const char*> written;  // files the run wrote
};

// Each row in a fresh copy of the fixtures; "out" is a folder among them.
TEST_F(ConvertTest, ExitCodesRefusalsAndTargets) {
  // A refused file does not end the run: in the row with four refusals drum.voc comes last and is
  // still written, with exit code 1. Where drum.voc is named twice, the first one creates
  // out/drum.voc and the second is refused because of that very target.
  const std::vector<ConvertCase> cases = {
      {"-o out drum.voc KICK.VOC", 0, {}, {"out/drum.voc", "out/KICK.VOC"}},
      {"--to wav drum.voc", 0, {}, {"drum.wav"}},
      {"--to sam -o out drum.voc", 0, {}, {"out/drum.sam"}},
      {"--to raw -o out KICK.VOC", 0, {}, {"out/KICK.RAW"}},
      {"--to iff -o out drum.voc", 0, {}, {"out/drum.iff"}},
      {"--to voc bytes.raw", 0, {}, {"bytes.voc"}},
      {"drum.voc", 1, {"tonquirl: drum.voc: the target exists (--force replaces it) (Datei gibt es schon !)"}, {}},
      {"--force drum.voc", 0, {}, {"drum.voc"}},
      {"-o out packed.voc notes.txt nothere.wav out drum.voc",
       1,
       {"tonquirl: packed.voc: packed voice data (Keine gepackten Files laden!)\n",
        "tonquirl: notes.txt: not a sound file Tonquirl reads (Achtung kein org. Voc File !)\n",
        "tonquirl: nothere.wav: No such file or directory\n", "tonquirl: out: a folder, no sound file\n"},
       {"out/drum.voc"}},
      {"-o out drum.voc drum.voc", 1, {"tonquirl: drum.voc: the target exists"}, {"out/drum.voc"}},
      {"--to flac drum.voc", 2, {"no format flac", "usage: tonquirl convert"}, {}},
      {"--rate fast drum.voc", 2, {"no rate: fast"}, {}},
      {"--effect lauder drum.voc", 2, {"no effect lauder"}, {}},
      {"-o nowhere drum.voc", 2, {"no folder nowhere"}, {}},
      {"--to", 2, {"--to needs a value"}, {}},
      {"--bogus drum.voc", 2, {"unknown option --bogus"}, {}},
      {"", 2, {"no FILE to convert"}, {}},
  };
  for (const ConvertCase& item : cases) {
    SCOPED_TRACE(item.arguments);
    const auto before = folder_contents(folder.path);
    const RunAnswer answer = convert(folder.path, item.arguments);
    EXPECT_EQ(answer.exit_code, item.exit_code) << answer.error;
    EXPECT_EQ(answer.out, "");
    for (const char* text : item.error) EXPECT_NE(answer.error.find(text), std::string::npos) << answer.error;
    if (item.error.empty()) {
      EXPECT_EQ(answer.error, "");
    }
    auto after = folder_contents(folder.path);
    for (const char* written : item.written) {
      EXPECT_EQ(after.count(written), 1u) << written;
      after.erase(written);
      // SetUp rewrites the fixtures but deletes nothing. An out/drum.voc left by one row would
      // make a later row with the same target fail on an existing file.
      std::filesystem::remove(here(written));
    }
    for (const auto& [name, bytes] : before)
      if (after.count(name) == 1) after.erase(name);
    // Only files the row did not list remain here. The message reads begin() just when the check
    // fails, and then the map has an entry.
    EXPECT_TRUE(after.empty()) << "more was written: " << after.begin()->first;
    SetUp();  // the fixtures as they were
  }
}

TEST_F(ConvertTest, HelpNamesEveryOptionEffectAndFormat) {
  const RunAnswer answer = convert(folder.path, "--help");
  EXPECT_EQ(answer.exit_code, 0);
  for (const char* text : {"--to",       "--rate",     "--effect",    "--loop START:END",
                           "--force",    "-o FOLDER",  "voc",         "sam",
                           "wav",        "raw",        "iff",         "hall",
                           "echo",       "raumklang",  "lauter",      "leiser",
                           "einblenden", "ausblenden", "rueckwaerts", "rauschfilter",
                           "glaetten",   "packen"})
    EXPECT_NE(answer.out.find(text), std::string::npos) << text;
}

// A .RAW loads at --rate's time constant (else at 165), and --rate brings a
// voice file of another time constant there by resampling.
TEST_F(ConvertTest, RateOfRawFilesAndVoiceFiles) {
  ASSERT_EQ(convert(folder.path, "-o out bytes.raw").exit_code, 0);
  EXPECT_EQ(read_file(here("out/bytes.voc")), voc_file({voc_voice_block(RAMP, 165)}));
  // The run before left out/bytes.voc, hence --force. The time constant is 256 - 1000000 / 8000 =
  // 131; the samples are only labelled with it, not resampled.
  ASSERT_EQ(convert(folder.path, "--force --rate 8000 -o out bytes.raw").exit_code, 0);
  EXPECT_EQ(read_file(here("out/bytes.voc")), voc_file({voc_voice_block(RAMP, 131)}));
  ASSERT_EQ(convert(folder.path, "--rate 4000 -o out drum.voc").exit_code, 0);
  const Bytes resampled = read_file(here("out/drum.voc"));
  // From 8000 Hz to 4000 Hz, whose time constant is 256 - 1000000 / 4000 = 6, half of the 3000
  // samples remain. One sample either way is accepted.
  EXPECT_EQ(resampled[VOC_TC_OFFSET], 6);
  EXPECT_NEAR(double(voice_samples(resampled).size()), RAMP.size() / 2.0, 1.0);
}

class ConvertEffectsTest : public WorkDataTest {};

// The effects are the editor's own: the same bytes as the controls give,
// clicked in turn on the whole sound.
TEST_F(ConvertEffectsTest, EffectsAreTheControlsOnTheWholeSound) {
  const Bytes samples = samples_ramp(20000);
  const struct {
    const char* arguments;
    std::vector<Control> controls;
  } cases[] = {
      {"--effect rueckwaerts --effect lauter", {CONTROL_REVERSE, CONTROL_LOUDER}},
      {"--effect hall --effect einblenden --effect ausblenden", {CONTROL_HALL, CONTROL_FADE_IN, CONTROL_FADE_OUT}},
      {"--effect glaetten", {CONTROL_FLATTEN}},
      {"--effect packen --effect rauschfilter --effect leiser", {CONTROL_PACK, CONTROL_NOISE_FILTER, CONTROL_SOFTER}},
      {"--effect echo --effect raumklang", {CONTROL_ECHO, CONTROL_RAUMKLANG}},
  };
  for (const auto& item : cases) {
    SCOPED_TRACE(item.arguments);
    write_file("in.voc", voc_file({voc_voice_block(samples, 131)}));
    // Without --force an in.raw from the previous row would be refused as an existing target. On
    // the first pass there is none, which remove accepts.
    std::filesystem::remove("in.raw");
    ASSERT_EQ(convert(".", std::string("--to raw ") + item.arguments + " in.voc").exit_code, 0);
    load_work_data(samples, 131);
    for (Control control : item.controls) {
      editor.panel.scope[control] = SCOPE_WHOLE;
      // Chosen anew before each effect, since the one before may have changed the length, as hall
      // does by appending 1800 samples.
      control_click(CONTROL_VIEW_ALL);
      control_click(control);
    }
    EXPECT_EQ(read_file("in.raw"), work_samples());
  }
}

TEST_F(ConvertTest, AnEffectThatRefusesRefusesTheFile) {
  write_file(here("slow.voc"), voc_file({voc_voice_block(RAMP, 80)}));  // 5682 Hz, below 6000
  // With -o out the target does not exist yet, so the refusal can only come from the effect. In
  // its own folder slow.voc would stand in the way of itself.
  const RunAnswer answer = convert(folder.path, "-o out --effect packen slow.voc");
  EXPECT_EQ(answer.exit_code, 1);
  EXPECT_NE(answer.error.find("tonquirl: slow.voc: packed down to the lowest rate already"), std::string::npos)
      << answer.error;
  EXPECT_FALSE(std::filesystem::exists(here("out/slow.voc")));
}

// --force replaces only what may be written.
TEST_F(ConvertTest, ForceLeavesAReadOnlyTargetAlone) {
  write_file(here("out/drum.voc"), Bytes(10, 1));
  chmod(here("out/drum.voc").c_str(), 0444);
  const RunAnswer answer = convert(folder.path, "--force -o out drum.voc");
  EXPECT_EQ(answer.exit_code, 1);
  EXPECT_NE(answer.error.find("a file could not be read or written"), std::string::npos) << answer.error;
  EXPECT_EQ(read_file(here("out/drum.voc")), Bytes(10, 1));
}

// Runs side by side (xargs -P) share nothing: each its own work folder,
// each save its own scratch name, and none is left behind.
TEST_F(ConvertTest, RunsSideBySideShareNoScratchNames) {
  SpareFolder tmpdir;
  std::filesystem::create_directory(here("many"));
  for (int index = 0; index < 12; ++index)
    write_file(here("many/s" + std::to_string(index) + ".voc"),
               voc_file({voc_voice_block(samples_ramp(40000 + index), 131)}));
  // Twelve files in pairs make six runs, at most four at a time, and they inherit the TMPDIR set
  // for xargs. The pipe's exit code is that of xargs, which is non-zero if a run fails, so 0
  // covers all six.
  const RunAnswer answer = run_apart(folder.path, "ls many/*.voc | TMPDIR='" + tmpdir.path + "' xargs -P 4 -n 2 '" +
                                                   TONQUIRL_DESKTOP_BINARY "' convert --to wav --rate 11025 -o out");
  EXPECT_EQ(answer.exit_code, 0) << answer.error;
  for (int index = 0; index < 12; ++index) {
    const std::string name = "out/s" + std::to_string(index) + ".wav";
    EXPECT_TRUE(std::filesystem::exists(here(name))) << name;
  }
  EXPECT_TRUE(folder_contents(tmpdir.path).empty());
  EXPECT_EQ(folder_contents(here("out")).size(), 12u) << "a scratch file was left";
}

}  // namespace
