// Speichern among files that are not the editor's: what a save may replace,
// what it refuses, what it keeps of the file it replaces, and two editors
// saving into one folder at the same moment.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>

#include "control_support.h"
#include "core/editor_state.h"
#include "core/messages.h"
#include "core/sound_facts.h"
#include "core/work_files.h"
#include "effect_test_support.h"
#include "platform/dos.h"
#include "sound/sound_commands.h"
#include "sound_test_support.h"

namespace {

using Bytes = std::vector<uint8_t>;
namespace fs = std::filesystem;

// What stands in a target before the save. Its 77 samples at constant 140 match no sound saved
// below, so comparing the bytes tells whether a file was replaced.
const Bytes OLD_FILE = voc_file({voc_voice_block(samples_ramp(77), 140)});

// stat() follows symlinks, so for a link this gives the mode of the file behind it. A missing file
// gives 0, because the status starts zeroed.
mode_t mode_of(const std::string& path) {
  struct stat status {};
  stat(path.c_str(), &status);
  return status.st_mode & 07777;
}

// The mode is set after the writing: a 0444 file could not be opened for writing first, and
// chmod(), unlike the creation of a file, is not narrowed by the umask.
void old_file(const char* name, mode_t mode) {
  write_file(name, OLD_FILE);
  chmod(name, mode);
}

// Searches subfolders too, since a save through a symlink may work in the folder of the link's
// target, such as "real".
bool scratch_file_left() {
  for (const auto& entry : fs::recursive_directory_iterator("."))
    if (entry.path().filename().string().rfind(".tonquirl-", 0) == 0) return true;
  return false;
}

// An access list that also lets the user nobody read: user::rw-,
// user:65534:r--, group::r--, mask::r--, other::---, as the kernel keeps it
// in the attribute system.posix_acl_access.
Bytes access_list() {
  Bytes list = {2, 0, 0, 0};  // the format's version
  const struct {
    uint16_t tag, permissions;
    // Only the entry for a named user carries a real id, here 65534; the others hold 0xFFFFFFFF
    // for "no id".
    uint32_t id;
  } entries[] = {{0x01, 6, 0xFFFFFFFF}, {0x02, 4, 65534}, {0x04, 4, 0xFFFFFFFF}, {0x10, 4, 0xFFFFFFFF},
                 {0x20, 0, 0xFFFFFFFF}};
  // Appends the low byte first, whatever the machine's own order: 65534 in 4 bytes becomes FE FF
  // 00 00.
  auto put = [&list](uint32_t value, int bytes) {
    for (int byte = 0; byte < bytes; ++byte) list.push_back(uint8_t(value >> (8 * byte)));
  };
  for (const auto& entry : entries) {
    put(entry.tag, 2);
    put(entry.permissions, 2);
    put(entry.id, 4);
  }
  // 4 bytes of version and five entries of 2 + 2 + 4 bytes make 44.
  return list;
}

// Sets a user attribute and the access list; "" when both are set, else why not.
std::string set_extended_attributes(const std::string& path) {
  const Bytes list = access_list();
  if (setxattr(path.c_str(), "user.comment", "drum", 4, 0) != 0)
    return std::string("no user attributes here: ") + std::strerror(errno);
  if (setxattr(path.c_str(), "system.posix_acl_access", list.data(), list.size(), 0) != 0)
    return std::string("no access lists here: ") + std::strerror(errno);
  return "";
}

// Gives an empty value when the attribute is missing, cannot be read or is longer than 256 bytes,
// as getxattr() then returns -1.
Bytes attribute(const std::string& path, const char* name) {
  Bytes value(256);
  const ssize_t got = getxattr(path.c_str(), name, value.data(), value.size());
  value.resize(got < 0 ? 0 : size_t(got));
  return value;
}

struct TargetCase {
  const char* what;
  // Runs in a fresh, empty folder before the sound is chosen, so that the loaded file is already
  // there.
  std::function<void()> prepare;
  const char* loaded;   // the file the sound was loaded from
  uint8_t format;       // of the save
  uint8_t code;         // the save's answer
  const char* reached;  // the file that holds the new sound, or keeps the old one when refused
  mode_t mode;          // its permission bits afterwards
  // Does nothing unless a row sets it, so the caller need not test for an empty function.
  std::function<void()> check_more = [] {};
};

class SaveTargets : public WorkDataTest {};

// Whether a save keeps less than the file it would replace holds: the rule
// behind the question " Original überschreiben ?".
TEST(SaveLoses, WhatTheOriginalHoldsBeyondTheSave) {
  // 1000000 / (256 - 212) = 22727.27, cut to 22727. The row with 22728 Hz is thus the smallest
  // step above the save's rate.
  const SoundFacts saved = eight_bit_mono(212);  // 22727 Hz
  // Facts are given as channels, bits, rate and compressed. More of any of the first three counts
  // as a loss, and so does compression that the save lacks; an original with nothing known loses
  // nothing.
  const struct {
    const char* what;
    SoundFacts original;
    SoundFacts saved;
    bool loses;
  } cases[] = {
      {"the same", {1, 8, 22727, false}, saved, false},
      {"a lower rate", {1, 8, 8000, false}, saved, false},
      {"two channels", {2, 8, 22727, false}, saved, true},
      {"16 bits", {1, 16, 22727, false}, saved, true},
      {"a higher rate", {1, 8, 22728, false}, saved, true},
      {"44.1 kHz 16-bit stereo", {2, 16, 44100, false}, saved, true},
      {"compressed (u-law)", {1, 8, 8000, true}, saved, true},
      {"compressed into a compressed save", {1, 16, 8000, true}, {1, 16, 8000, true}, false},
      {"nothing known of it", {0, 0, 0, false}, saved, false},
  };
  for (const auto& c : cases) EXPECT_EQ(save_loses(c.original, c.saved), c.loses) << c.what;
  EXPECT_EQ(eight_bit_mono(165).rate, 10989u);
}

TEST_F(SaveTargets, EachKindOfTargetIsReplacedOrLeftAlone) {
  // All rows save in format 0, so the target is a .VOC file. A loaded DRUM.VOC is its own target,
  // while a loaded DRUM.SAM leads to a DRUM.VOC that was never loaded, and that one is refused.
  std::vector<TargetCase> cases = {
      {"a plain file", [] { old_file("DRUM.VOC", 0644); }, "DRUM.VOC", 0, MSG_NONE, "DRUM.VOC", 0644},
      {"read-only for everybody (0444)", [] { old_file("DRUM.VOC", 0444); }, "DRUM.VOC", 0, MSG_FILE_ERROR, "DRUM.VOC",
       0444},
      {"private (0600)", [] { old_file("DRUM.VOC", 0600); }, "DRUM.VOC", 0, MSG_NONE, "DRUM.VOC", 0600},
      {"a symlink",
       [] {
         fs::create_directory("real");
         old_file("real/TARGET.VOC", 0640);
         // The save must go through the link: the new sound is looked for in real/TARGET.VOC, with
         // that file's 0640, and the link itself must survive.
         fs::create_symlink("real/TARGET.VOC", "LINK.VOC");
       },
       "LINK.VOC", 0, MSG_NONE, "real/TARGET.VOC", 0640,
       [] { EXPECT_TRUE(fs::is_symlink("LINK.VOC")) << "the link stays a link"; }},
      {"a symlink to a read-only file",
       [] {
         // Here the mode of the file behind the link decides, and the save is refused.
         old_file("TARGET.VOC", 0444);
         fs::create_symlink("TARGET.VOC", "LINK.VOC");
       },
       "LINK.VOC", 0, MSG_FILE_ERROR, "TARGET.VOC", 0444, [] { EXPECT_TRUE(fs::is_symlink("LINK.VOC")); }},
      {"a hard link",
       [] {
         old_file("DRUM.VOC", 0644);
         fs::create_hard_link("DRUM.VOC", "COPY.VOC");
       },
       "DRUM.VOC", 0, MSG_NONE, "DRUM.VOC", 0644,
       [] { EXPECT_EQ(read_file("COPY.VOC"), OLD_FILE) << "the rename splits the link"; }},
      {"the other format's file, never loaded",
       [] {
         write_file("DRUM.SAM", samples_ramp(500));
         old_file("DRUM.VOC", 0644);
       },
       "DRUM.SAM", 0, MSG_FILE_EXISTS, "DRUM.VOC", 0644},
      {"the other format's file in other letters",
       [] {
         // The existing file differs from the target's name only in its capitals, and still counts
         // as the same file.
         write_file("drum.sam", samples_ramp(500));
         old_file("DRUM.VOC", 0644);
       },
       "drum.sam", 0, MSG_FILE_EXISTS, "DRUM.VOC", 0644},
  };
  // Tries both attributes on a file in a folder of its own, since not every file system keeps
  // them. A failure only leaves out one row and prints the reason; the other rows still run.
  const std::string no_attributes = [] {
    ScratchFolder probe;
    old_file("PROBE.VOC", 0640);
    return set_extended_attributes("PROBE.VOC");
  }();
  if (!no_attributes.empty())
    std::printf("no row for extended attributes: %s\n", no_attributes.c_str());
  else
    cases.push_back({"with a user attribute and an access list",
                     [] {
                       old_file("DRUM.VOC", 0640);
                       // A failed ASSERT leaves only this lambda, not the whole test, so the save
                       // would still run and the later checks would report as well.
                       ASSERT_EQ(set_extended_attributes("DRUM.VOC"), "");
                     },
                     "DRUM.VOC", 0, MSG_NONE, "DRUM.VOC", 0640, [] {
                       // The mode check holds for this row too: with an access list, the group
                       // bits show the mask, here r--, which gives 0640 again.
                       EXPECT_EQ(attribute("DRUM.VOC", "user.comment"), (Bytes{'d', 'r', 'u', 'm'}));
                       EXPECT_EQ(attribute("DRUM.VOC", "system.posix_acl_access"), access_list());
                     }});
  // Only root may give a file to another user, so the row exists only then.
  if (geteuid() == 0)
    cases.push_back({"private and someone else's",
                     [] {
                       old_file("DRUM.VOC", 0600);
                       ASSERT_EQ(chown("DRUM.VOC", 65534, 65534), 0);
                     },
                     "DRUM.VOC", 0, MSG_NONE, "DRUM.VOC", 0600,
                     [] {
                       struct stat status {};
                       stat("DRUM.VOC", &status);
                       EXPECT_EQ(status.st_uid, 65534u) << "the owner stays";
                       EXPECT_EQ(status.st_gid, 65534u);
                     }});
  const Bytes samples = samples_ramp(3000);
  for (const TargetCase& item : cases) {
    SCOPED_TRACE(item.what);
    // Lives for one round, so no row sees another's files; check_more() has to run before it goes.
    ScratchFolder inner;
    item.prepare();
    load_work_data(samples, 165);
    choose_file(item.loaded);
    editor.panel.format_save = item.format;

    control_click(CONTROL_SAVE);

    EXPECT_EQ(editor.report.message_code, item.code);
    const Bytes saved = voc_file({voc_voice_block(samples, 165)});
    // A refused save must leave the old bytes; an accepted one must give one voice block with all
    // 3000 samples at constant 165.
    EXPECT_EQ(read_file(item.reached), item.code == MSG_NONE ? saved : OLD_FILE);
    EXPECT_EQ(mode_of(item.reached), item.mode);
    EXPECT_FALSE(scratch_file_left());
    item.check_more();
  }
}

// A new file gets what the user's umask leaves of 0666.
TEST_F(SaveTargets, ANewFileTakesTheUmask) {
  for (mode_t mask : {mode_t{022}, mode_t{077}, mode_t{002}}) {
    SCOPED_TRACE(mask);
    ScratchFolder inner;
    load_work_data(samples_ramp(100), 165);
    choose_file("NEW.VOC");
    // The umask belongs to the whole process, so it is changed just for the save and put back
    // before the checks, which may end the round early.
    const mode_t before = umask(mask);
    control_click(CONTROL_SAVE);
    umask(before);
    EXPECT_EQ(editor.report.message_code, MSG_NONE);
    // 022 leaves 0644, 077 leaves 0600 and 002 leaves 0664.
    EXPECT_EQ(mode_of("NEW.VOC"), 0666 & ~mask);
  }
}

struct SaveStep {
  const char* what;
  void (*command)();
  // The number for the buffer's save field; the rows that save the sound itself carry 0.
  int16_t buffer;
  uint8_t format;
  uint8_t code;
};

// What this run saved it may save again, in any order; a file of the same
// name it did not save is refused and left as it was.
TEST_F(SaveTargets, ReplacesWhatThisRunSavedButNoOneElsesFile) {
  // The steps share one folder and build on each other: the third may replace the file of buffer 1
  // only because the first wrote it, and the last .SAM save relies on the earlier one in the same
  // way. The order of the rows therefore matters.
  const std::vector<SaveStep> steps = {
      {"buffer 1", [] { control_click(CONTROL_SAVE_BUFFER); }, 1, 0, MSG_NONE},
      {"buffer 2", [] { control_click(CONTROL_SAVE_BUFFER); }, 2, 0, MSG_NONE},
      {"buffer 1 again after buffer 2", [] { control_click(CONTROL_SAVE_BUFFER); }, 1, 0, MSG_NONE},
      {"buffer 3 over the user's PUFF_003.VOC", [] { control_click(CONTROL_SAVE_BUFFER); }, 3, 0, MSG_FILE_EXISTS},
      {"buffer 4 over the user's puff_004.voc", [] { control_click(CONTROL_SAVE_BUFFER); }, 4, 0, MSG_FILE_EXISTS},
      {"the sound as .SAM", [] { control_click(CONTROL_SAVE); }, 0, 1, MSG_NONE},
      {"the sound as .VOC over the loaded file", [] { control_click(CONTROL_SAVE); }, 0, 0, MSG_NONE},
      {"the sound as .SAM again", [] { control_click(CONTROL_SAVE); }, 0, 1, MSG_NONE},
  };
  const Bytes samples = samples_ramp(2000);
  old_file("DRUM.VOC", 0644);
  old_file("PUFF_003.VOC", 0644);
  old_file("puff_004.voc", 0644);
  load_work_data(samples, 165);
  choose_file("DRUM.VOC");
  for (int16_t buffer = 1; buffer <= 4; ++buffer) write_file(buffer_file_name(buffer), samples_ramp(100 * buffer));
  for (const SaveStep& step : steps) {
    SCOPED_TRACE(step.what);
    // Cleared so that a code left by the step before cannot pass for this step's answer.
    editor.report.message_code = MSG_NONE;
    editor.panel.buffer_no[CONTROL_SAVE_BUFFER] = step.buffer;
    editor.panel.format_save = step.format;
    step.command();
    EXPECT_EQ(editor.report.message_code, step.code);
  }
  EXPECT_EQ(read_file("PUFF_003.VOC"), OLD_FILE);
  EXPECT_EQ(read_file("puff_004.voc"), OLD_FILE);
  // The refusal of buffer 4 must not end in a second file beside the user's, differing only in its
  // letters.
  EXPECT_FALSE(fs::exists("PUFF_004.VOC"));
  EXPECT_EQ(read_file("DRUM.SAM"), sign_flipped(samples));
  EXPECT_FALSE(scratch_file_left());
}

// The second editor saves its own sound into the same folder while this
// one is in the middle of writing its file: each saved file holds its own
// editor's sound, whole.
SpareFolder* second_tmpdir = nullptr;
// Keeps the observer from starting another editor at each later write of the same save.
bool second_editor_ran = false;
int64_t written_so_far = 0;

// Called during the first editor's writes. Once they add up to 20000 bytes, of a file of 60033, it
// runs the second editor to its end, so that a whole save falls inside the unfinished one.
void second_editor_saves_meanwhile(size_t count) {
  written_so_far += static_cast<int64_t>(count);
  if (second_editor_ran || written_so_far < 20000) return;
  second_editor_ran = true;
  // OTHER.VOC is the only voice file its dialog lists; Rückwärts "   File",
  // Rückwärts, Speichern.
  const HeadlessRun run = run_headless(
      fs::current_path().string(),
      "card 220 5\nclick 210 360\nclick 330 415\nidle 1\nclick 352 368\nclick 290 375\nclick 530 465\nidle 1\n",
      second_tmpdir->path);
  EXPECT_EQ(run.exit_code, 0) << run.output;
}

TEST_F(SaveTargets, TwoEditorsSavingIntoOneFolderAtOnceKeepTheirOwnFiles) {
  SpareFolder tmpdir;
  second_tmpdir = &tmpdir;
  const Bytes ours = samples_ramp(60000);
  // Differs from our ramp in content, length and time constant, so a mix of the two sounds would
  // show in either file.
  const Bytes theirs = sign_flipped(samples_ramp(50000));
  write_file("OTHER.VOC", voc_file({voc_voice_block(theirs, 131)}));
  load_work_data(ours, 165);
  choose_file("MINE.VOC");
  // The observer uses second_tmpdir, so the pointer has to be set before this and the observer
  // removed before tmpdir goes out of scope.
  dos_set_write_observer(second_editor_saves_meanwhile);

  control_click(CONTROL_SAVE);
  dos_set_write_observer(nullptr);

  // Without this check the test could pass although the two saves never overlapped.
  EXPECT_TRUE(second_editor_ran);
  EXPECT_EQ(editor.report.message_code, MSG_NONE);
  EXPECT_EQ(read_file("MINE.VOC"), voc_file({voc_voice_block(ours, 165)}));
  // The second editor reversed its sound before saving, so the reversed samples prove that its
  // save reached the file.
  EXPECT_EQ(read_file("OTHER.VOC"), voc_file({voc_voice_block(Bytes(theirs.rbegin(), theirs.rend()), 131)}));
  EXPECT_FALSE(scratch_file_left());
  second_tmpdir = nullptr;
}

}  // namespace
