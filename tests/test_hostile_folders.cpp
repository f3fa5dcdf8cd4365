// Saving where others may write, as an attacker would try it: links planted
// in a shared folder where a save is about to go, the loaded file swapped
// after the load, the scratch file of a save read while it is written,
// leftovers of saves that were killed, names and paths longer than the host
// takes, and the work folder renamed under a $TMPDIR without the sticky bit.
// The other user is nobody, through setpriv, where the tests run as root;
// a row that needs one says why it skipped otherwise.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>

#include "core/editor_state.h"
#include "control_support.h"
#include "core/messages.h"
#include "core/work_files.h"
#include "effect_test_support.h"
#include "effects/effect_commands.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "platform/os.h"
#include "screen_snapshot.h"
#include "sound/loading.h"
#include "sound/sound_commands.h"
#include "sound_test_support.h"
#include "test_support.h"

namespace {

using Bytes = std::vector<uint8_t>;
namespace fs = std::filesystem;

constexpr uid_t NOBODY = 65534;
const std::string AS_NOBODY = "setpriv --reuid=65534 --regid=65534 --clear-groups";
const Bytes OLD_FILE = voc_file({voc_voice_block(samples_ramp(77), 140)});

// Why no other user can act here; "" when one can.
std::string other_user_missing() {
  if (geteuid() != 0) return "another user needs root (setpriv)";
  if (std::system((AS_NOBODY + " true").c_str()) != 0) return "setpriv cannot switch to the user nobody";
  return "";
}

// A shell command run by the other user; the paths of these tests need no
// quoting.
void as_other_user(const std::string& command) {
  EXPECT_EQ(std::system((AS_NOBODY + " sh -c '" + command + "'").c_str()), 0) << command;
}

bool other_user_may(const std::string& command) {
  return std::system((AS_NOBODY + " sh -c '" + command + "' 2>/dev/null").c_str()) == 0;
}

std::set<std::string> scratch_names(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(".tonquirl-", 0) == 0) names.insert(name);
  }
  return names;
}

mode_t mode_of(const std::string& path) {
  struct stat status {};
  stat(path.c_str(), &status);
  return status.st_mode & 07777;
}

bool lock_is_held(const std::string& path) {
  const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return false;
  const bool free = flock(descriptor, LOCK_EX | LOCK_NB) == 0;
  close(descriptor);
  return !free;
}

// The folder others may write in, where the sound was loaded from and is
// saved to, and a private folder of the user's, into which nothing of the
// other user's may steer a save.
struct Places {
  std::string shared;
  std::string own;
};

struct HostileSave {
  const char* what;
  bool needs_other_user;
  unsigned shared_mode;     // 01777: sticky and writable by everybody
  bool other_owns_shared;   // the shared folder is the other user's own
  std::function<void(const Places&)> before_load;
  const char* loaded;       // in the shared folder
  std::function<void(const Places&)> after_load;  // what the other user does then
  Control save;
  uint8_t format;
  uint8_t code;
  std::function<void(const Places&)> check;
  // Once, while the save writes its file.
  std::function<void(const Places&)> while_writing = nullptr;
};

const HostileSave* writing_row = nullptr;
const Places* writing_places = nullptr;
void while_the_save_writes(size_t) {
  if (writing_row == nullptr) return;
  const HostileSave* row = writing_row;
  writing_row = nullptr;
  row->while_writing(*writing_places);
}

void old_file(const std::string& path, mode_t mode = 0644) {
  write_file(path, OLD_FILE);
  chmod(path.c_str(), mode);
}

void others_file(const std::string& path) {
  old_file(path);
  ASSERT_EQ(chown(path.c_str(), NOBODY, NOBODY), 0);
}

int live_lock = -1;  // a save of another editor that is still writing

using HostileSaves = WorkDataTest;

TEST_F(HostileSaves, NoOtherUserSteersASaveAndTheScratchFileIsTheUsersAlone) {
  const std::string long_name = std::string(252, 'x') + ".s";  // saved as .SAM: 256 bytes, one too many
  const std::vector<HostileSave> rows = {
      {"a link to nothing that another user put where the WAV goes", true, 01777, false,
       [](const Places& at) { old_file(at.shared + "/A.VOC"); }, "A.VOC",
       [](const Places& at) { as_other_user("ln -s " + at.own + "/new.wav " + at.shared + "/A.WAV"); },
       CONTROL_SAVE, 2, MSG_FILE_ERROR,
       [](const Places& at) { EXPECT_FALSE(fs::exists(at.own + "/new.wav")) << "no file made through the link"; }},
      {"a link to nothing that another user put where the clip buffer goes", true, 01777, false,
       [](const Places& at) { old_file(at.shared + "/A.VOC"); }, "A.VOC",
       [](const Places& at) { as_other_user("ln -s " + at.own + "/puff.voc " + at.shared + "/PUFF_001.VOC"); },
       CONTROL_SAVE_BUFFER, 0, MSG_FILE_ERROR,
       [](const Places& at) { EXPECT_FALSE(fs::exists(at.own + "/puff.voc")); }},
      {"a link that another user put to a file of the user's", true, 01777, false,
       [](const Places& at) {
         old_file(at.shared + "/A.VOC");
         old_file(at.own + "/mine.wav");
       },
       "A.VOC", [](const Places& at) { as_other_user("ln -s " + at.own + "/mine.wav " + at.shared + "/A.WAV"); },
       CONTROL_SAVE, 2, MSG_FILE_ERROR,
       [](const Places& at) { EXPECT_EQ(read_file(at.own + "/mine.wav"), OLD_FILE); }},
      {"the user's own link in the shared folder is followed", false, 01777, false,
       [](const Places& at) {
         old_file(at.own + "/real.voc");
         fs::create_symlink(at.own + "/real.voc", at.shared + "/L.VOC");
       },
       "L.VOC", [](const Places&) {}, CONTROL_SAVE, 0, MSG_NONE,
       [](const Places& at) {
         EXPECT_NE(read_file(at.own + "/real.voc"), OLD_FILE);
         EXPECT_TRUE(fs::is_symlink(at.shared + "/L.VOC"));
       }},
      {"a link of the shared folder's owner is followed, as the host's rule has it", true, 01777, true,
       [](const Places& at) {
         old_file(at.own + "/real.voc");
         as_other_user("ln -s " + at.own + "/real.voc " + at.shared + "/L.VOC");
       },
       "L.VOC", [](const Places&) {}, CONTROL_SAVE, 0, MSG_NONE,
       [](const Places& at) { EXPECT_NE(read_file(at.own + "/real.voc"), OLD_FILE); }},
      {"the loaded file swapped for another user's link to a file of the user's", true, 0755, true,
       [](const Places& at) {
         others_file(at.shared + "/M.VOC");
         old_file(at.own + "/root.voc");
       },
       "M.VOC", [](const Places& at) { as_other_user("ln -sf " + at.own + "/root.voc " + at.shared + "/M.VOC"); },
       CONTROL_SAVE, 0, MSG_FILE_EXISTS,
       [](const Places& at) { EXPECT_EQ(read_file(at.own + "/root.voc"), OLD_FILE); }},
      {"the loaded file swapped for another file of the other user's", true, 0755, true,
       [](const Places& at) { others_file(at.shared + "/M.VOC"); }, "M.VOC",
       [](const Places& at) {
         as_other_user("cp " + at.shared + "/M.VOC " + at.shared + "/M.new && mv -f " + at.shared + "/M.new " +
                       at.shared + "/M.VOC");
       },
       CONTROL_SAVE, 0, MSG_FILE_EXISTS,
       [](const Places& at) { EXPECT_EQ(read_file(at.shared + "/M.VOC"), OLD_FILE); }},
      {"while the save writes, its file is the user's alone and locked", false, 01777, false,
       [](const Places& at) { old_file(at.shared + "/DRUM.VOC", 0644); }, "DRUM.VOC", [](const Places&) {},
       CONTROL_SAVE, 0, MSG_NONE,
       [](const Places& at) { EXPECT_EQ(mode_of(at.shared + "/DRUM.VOC"), 0644u) << "widened once written"; },
       [](const Places& at) {
         const std::set<std::string> scratch = scratch_names(at.shared);
         ASSERT_EQ(scratch.size(), 1u);
         const std::string path = at.shared + "/" + *scratch.begin();
         EXPECT_EQ(mode_of(path), 0600u);
         EXPECT_TRUE(lock_is_held(path));
         if (other_user_missing().empty()) {
           EXPECT_FALSE(other_user_may("cat " + path + " >/dev/null"));
         }
       }},
      {"leftovers of killed saves go, a live save's and others' stay", false, 01777, false,
       [](const Places& at) {
         old_file(at.shared + "/DRUM.VOC");
         write_file(at.shared + "/.tonquirl-Dead01", Bytes(5000, 1));
         write_file(at.shared + "/.tonquirl-Live01", Bytes(5000, 2));
         write_file(at.shared + "/.tonquirl-notes", {3});
         live_lock = open((at.shared + "/.tonquirl-Live01").c_str(), O_RDONLY | O_CLOEXEC);
         ASSERT_EQ(flock(live_lock, LOCK_EX | LOCK_NB), 0);
         if (other_user_missing().empty()) as_other_user("echo 4 >" + at.shared + "/.tonquirl-Other1");
       },
       "DRUM.VOC", [](const Places&) {}, CONTROL_SAVE, 0, MSG_NONE,
       [](const Places& at) {
         close(live_lock);
         std::set<std::string> kept = {".tonquirl-Live01", ".tonquirl-notes"};
         if (other_user_missing().empty()) kept.insert(".tonquirl-Other1");
         EXPECT_EQ(scratch_names(at.shared), kept);
       }},
      {"a name longer than the file system takes", false, 0755, false,
       [long_name](const Places& at) { write_file(at.shared + "/" + long_name, samples_ramp(100)); },
       long_name.c_str(), [](const Places&) {}, CONTROL_SAVE, 1, MSG_FILE_ERROR, [](const Places&) {}},
  };
  const std::string missing = other_user_missing();
  const Bytes samples = samples_ramp(30000);
  for (const HostileSave& row : rows) {
    SCOPED_TRACE(row.what);
    if (row.needs_other_user && !missing.empty()) {
      std::printf("skipped \"%s\": %s\n", row.what, missing.c_str());
      continue;
    }
    SpareFolder shared(row.shared_mode);
    SpareFolder own(0700);
    if (row.other_owns_shared) {
      ASSERT_EQ(chown(shared.path.c_str(), NOBODY, NOBODY), 0);
    }
    const Places places{shared.path, own.path};
    row.before_load(places);
    load_work_data(samples, 165);
    write_file(work_path(buffer_file_name(1).c_str()), samples);
    editor.panel.buffer_no[CONTROL_SAVE_BUFFER] = 1;
    editor.panel.format_save = row.format;
    fs::current_path(shared.path);
    choose_file(row.loaded);
    row.after_load(places);
    const std::set<std::string> scratch_before = scratch_names(shared.path);
    writing_row = row.while_writing ? &row : nullptr;
    writing_places = &places;
    dos_set_write_observer(while_the_save_writes);
    editor.report.message_code = MSG_NONE;

    control_click(row.save);
    dos_set_write_observer(nullptr);

    EXPECT_EQ(editor.report.message_code, row.code);
    EXPECT_EQ(writing_row, nullptr) << "the save wrote nothing";
    row.check(places);
    for (const std::string& name : scratch_names(shared.path))
      EXPECT_EQ(scratch_before.count(name), 1u) << name << " was left";
    fs::current_path(folder.path);
  }
}

// Started in a folder nested deeper than the host can name (PATH_MAX), with
// a file of it on the command line: the load is refused as an access error,
// not as a file of the wrong kind. No shell can start a program there (its
// cd walks the whole path), so the runner is started by hand.
TEST(OddPaths, AFileInAFolderNestedPastPathMaxIsAnAccessError) {
  SpareFolder top;
  const std::string part(250, 'd');
  const std::string script = top.path + "/script.txt";
  write_file(script, [&top] {
    const std::string text = "card 220 5\nclick 210 360\nidle 1\nsnap " + top.path + "/box.png\n";
    return Bytes(text.begin(), text.end());
  }());
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    bool inside = chdir(top.path.c_str()) == 0;
    for (int depth = 0; depth < 18 && inside; ++depth)
      inside = mkdir(part.c_str(), 0700) == 0 && chdir(part.c_str()) == 0;
    write_file("SOUND.VOC", voc_file({voc_voice_block(samples_ramp(3000), 131)}));
    const int quiet = open("/dev/null", O_WRONLY);
    dup2(quiet, STDOUT_FILENO);
    if (inside) execl(TONQUIRL_HEADLESS_BINARY, TONQUIRL_HEADLESS_BINARY, script.c_str(), "SOUND.VOC", nullptr);
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);

  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  const Bytes screen = read_snapshot(top.path + "/box.png");
  ASSERT_FALSE(screen.empty());
  EXPECT_TRUE(shows_text(screen.data(), 208, 115, "  Fehler beim Dateizugriff! ", COLOUR_YELLOW, COLOUR_RED));
  // Deeper than the library's removal reaches.
  EXPECT_EQ(std::system(("rm -rf '" + top.path + "'").c_str()), 0);
}

// A $TMPDIR that everybody may write in, without the sticky bit: the other
// user renames the work folder away and puts a link to a folder of the
// user's in its place. The editor goes on in its own folder, and its end
// removes nothing of the folder the link leads to.
using HostileWorkFolder = WorkDataTest;

TEST_F(HostileWorkFolder, ARenamedWorkFolderLeadsNothingElsewhere) {
  const std::string missing = other_user_missing();
  if (!missing.empty()) GTEST_SKIP() << missing;
  SpareFolder tmpdir(0777);
  SpareFolder own(0700);
  for (const char* name : {WORK_DATA_FILE, WORK_HEADER_FILE, "001.tmp", WORK_FOLDER_LOCK})
    write_file(own.path + "/" + name, {7, 7, 7});
  const auto own_before = folder_contents(own.path);
  const Bytes samples = samples_ramp(3000);
  write_file("SOUND.VOC", voc_file({voc_voice_block(samples, 131)}));
  std::string moved;
  {
    const RealWorkFolder work(tmpdir.path.c_str());
    ASSERT_TRUE(work.made());
    choose_file("SOUND.VOC");
    ASSERT_EQ(load_attempt(), MSG_NONE);
    const std::string name = os_work_folder();
    moved = tmpdir.path + "/moved";
    as_other_user("mv " + name + " " + moved + " && ln -s " + own.path + " " + name);
    ASSERT_TRUE(fs::is_symlink(name));

    editor.panel.scope[CONTROL_REVERSE] = SCOPE_WHOLE;
    control_click(CONTROL_REVERSE);
    EXPECT_EQ(editor.report.message_code, MSG_NONE);
    control_click(CONTROL_SAVE);
    EXPECT_EQ(editor.report.message_code, MSG_NONE);
    EXPECT_EQ(read_file("SOUND.VOC"), voc_file({voc_voice_block(Bytes(samples.rbegin(), samples.rend()), 131)}));
  }
  EXPECT_EQ(folder_contents(own.path), own_before);
  EXPECT_TRUE(fs::is_empty(moved)) << "the work files went with the end, where the folder went";
}

}  // namespace
