// The private work folder: where it is made, what it clears away of copies
// that died, that every way out of the program removes it, and that two
// editors side by side, of one user or of two, leave each other alone.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "control_support.h"
#include "core/editor_state.h"
#include "core/messages.h"
#include "core/work_buffers.h"
#include "core/work_files.h"
#include "core/work_folder.h"
#include "effect_test_support.h"
#include "effects/effect_commands.h"
#include "platform/os.h"
#include "shell/program_end.h"
#include "sound/loading.h"
#include "sound/sound_commands.h"
#include "sound_test_support.h"
#include "test_support.h"

namespace {

using Bytes = std::vector<uint8_t>;
namespace fs = std::filesystem;

std::vector<std::string> names_in(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

bool lock_is_held(const std::string& lock_file) {
  const int descriptor = open(lock_file.c_str(), O_RDWR | O_CLOEXEC);
  if (descriptor < 0) return false;
  const bool free = flock(descriptor, LOCK_EX | LOCK_NB) == 0;
  close(descriptor);
  return !free;
}

TEST(WorkFolder, IsMadeUnderAUsableTmpdirElseUnderTmp) {
  SpareFolder usable;
  SpareFolder not_a_folder;
  write_file(not_a_folder.path + "/plain", {1});
  const struct {
    const char* what;
    const char* tmpdir;
    std::string parent;
  } cases[] = {
      {"a usable folder", usable.path.c_str(), usable.path},
      {"unset", nullptr, "/tmp"},
      {"empty", "", "/tmp"},
      // Relative to whatever folder the user started in: never.
      {"relative", "tq-relative", "/tmp"},
      {"missing", "/nonexistent/tonquirl", "/tmp"},
      {"a plain file", (not_a_folder.path + "/plain").c_str(), "/tmp"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchFolder start;
    const RealWorkFolder work(c.tmpdir);
    ASSERT_TRUE(work.made());
    const std::string folder = os_work_folder();
    EXPECT_EQ(fs::path(folder).parent_path().string(), c.parent);
    EXPECT_EQ(fs::path(folder).filename().string().rfind(WORK_FOLDER_PREFIX, 0), 0u) << folder;
    struct stat status;
    ASSERT_EQ(stat(folder.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0700u);
    EXPECT_TRUE(lock_is_held(folder + "/" + WORK_FOLDER_LOCK));
    EXPECT_EQ(work_path(WORK_DATA_FILE), folder + "/" + WORK_DATA_FILE);
    EXPECT_TRUE(names_in(start.path).empty()) << "nothing in the start folder";
  }
  EXPECT_TRUE(names_in(usable.path).empty()) << "the folder goes at the end";
}

// What the start finds beside its new folder, and what it makes of it: only
// folders of this user whose lock nobody holds are gone.
TEST(WorkFolder, StartRemovesTheFoldersOfEditorsThatDied) {
  SpareFolder tmpdir;
  SpareFolder elsewhere;
  const std::string lock = std::string("/") + WORK_FOLDER_LOCK;
  auto make = [&](const std::string& name, bool with_lock) {
    fs::create_directory(tmpdir.path + "/" + name);
    write_file(tmpdir.path + "/" + name + "/daten.tmp", {1, 2, 3});
    if (with_lock) write_file(tmpdir.path + "/" + name + lock, {});
  };
  make("tonquirl-dead01", true);
  make("tonquirl-dead02", true);
  make("tonquirl-live01", true);
  make("tonquirl-start1", false);  // a copy that has not locked its folder yet
  // Copies killed between making the folder and locking it: no lock file
  // for longer than a start takes.
  make("tonquirl-start2", false);
  make("tonquirl-start3", false);
  write_file(tmpdir.path + "/tonquirl-start3" + lock + ".new", {});
  for (const char* name : {"tonquirl-start2", "tonquirl-start3"})
    fs::last_write_time(tmpdir.path + "/" + name, fs::file_time_type::clock::now() - std::chrono::minutes(2));
  make("quarx-dead01", true);      // not ours by name
  make("tonquirl-web-55MrTK", true);
  make("tonquirl-dead-1", true);
  write_file(tmpdir.path + "/tonquirl-file01", {4});
  fs::create_directory(elsewhere.path + "/victim");
  write_file(elsewhere.path + "/victim" + lock, {});
  fs::create_directory_symlink(elsewhere.path + "/victim", tmpdir.path + "/tonquirl-link01");
  const bool as_root = geteuid() == 0;
  if (as_root) {
    make("tonquirl-other1", true);
    ASSERT_EQ(chown((tmpdir.path + "/tonquirl-other1").c_str(), 65534, 65534), 0);
  }
  // A live editor holds its lock.
  const int live = open((tmpdir.path + "/tonquirl-live01" + lock).c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(live, 0);
  ASSERT_EQ(flock(live, LOCK_EX | LOCK_NB), 0);

  std::vector<std::string> expected = {"quarx-dead01",    "tonquirl-dead-1", "tonquirl-file01",    "tonquirl-link01",
                                       "tonquirl-live01", "tonquirl-start1", "tonquirl-web-55MrTK"};
  if (as_root) expected.push_back("tonquirl-other1");
  {
    ScratchFolder start;
    const RealWorkFolder work(tmpdir.path.c_str());
    ASSERT_TRUE(work.made());
    expected.push_back(fs::path(os_work_folder()).filename().string());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names_in(tmpdir.path), expected);
    EXPECT_EQ(read_file(tmpdir.path + "/tonquirl-live01/daten.tmp"), (Bytes{1, 2, 3}));
    EXPECT_TRUE(fs::exists(elsewhere.path + "/victim" + lock)) << "a link is never followed";
  }
  close(live);
}

// Every way out of the program, as the headless runner meets it with
// $TMPDIR a scratch folder: that folder is empty afterwards and the start
// folder holds what it held, but for a saved file.
TEST(WorkFolder, EveryEndRemovesItAndTheStartFolderStaysAsItWas) {
  const std::string load = "card 220 5\nclick 210 360\nclick 330 415\nidle 1\ncopy daten.tmp seen.bin\n";
  const struct {
    const char* what;
    std::string script;
    int exit_code;
    bool loads;
    bool saves;
  } cases[] = {
      {"ENDE", load + "click 620 450\n", 0, true, false},
      {"ENDE after Rückwärts and Speichern",
       load + "click 352 368\nclick 290 375\nclick 530 465\nidle 1\nclick 620 450\n", 0, true, true},
      {"the script's end", load + "idle 2\n", 0, true, false},
      // The end of a script ends at once, as a signal does: no question.
      {"the script's end after Lauter", load + "click 170 375\nidle 2\n", 0, true, false},
      {"the window closed", load + "close\n", 0, true, false},
      {"the window closed twice after Lauter", load + "click 170 375\nclose\nidle 1\nclose\n", 0, true, false},
      {"ABBRUCH in the first dialog", "card 220 5\nclick 210 360\nclick 280 418\n", 0, false, false},
      {"the window closed in the first dialog", "card 220 5\nclick 210 360\nidle 2\n", 0, false, false},
      {"the window closed on the title screen", "idle 2\n", 0, false, false},
      {"no card at the port chosen", "card 220 5\nclick 270 360\n", 2, false, false},
      {"no card", "card none\nclick 210 360\n", 2, false, false},
      {"no VGA", "vga off\n", 1, false, false},
      {"no mouse", "mouse off\n", 1, false, false},
  };
  const Bytes samples = samples_ramp(3000);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchFolder start;
    SpareFolder tmpdir;
    write_file("SOUND.VOC", voc_file({voc_voice_block(samples, 131)}));
    write_file("notes.txt", {'x'});
    const auto before = folder_contents(start.path);

    const HeadlessRun run = run_headless(start.path, c.script, tmpdir.path);

    EXPECT_EQ(run.exit_code, c.exit_code) << run.output;
    EXPECT_TRUE(names_in(tmpdir.path).empty());
    auto after = folder_contents(start.path);
    if (c.loads) {
      EXPECT_EQ(after["seen.bin"].size(), samples.size() + 33) << "the work data, read from its folder";
    }
    after.erase("seen.bin");
    if (c.saves) {
      Bytes reversed(samples.rbegin(), samples.rend());
      EXPECT_EQ(after["SOUND.VOC"], voc_file({voc_voice_block(reversed, 131)}));
      after["SOUND.VOC"] = before.at("SOUND.VOC");
    }
    EXPECT_EQ(after, before);
  }
}

TEST(WorkFolder, OutOfMemoryEndRemovesIt) {
  SpareFolder tmpdir;
  EXPECT_EXIT(
      {
        setenv("TMPDIR", tmpdir.path.c_str(), 1);
        if (!work_folder_open()) std::exit(9);
        write_file(work_path(WORK_DATA_FILE), {1, 2, 3});
        program_end(END_OUT_OF_MEMORY);
      },
      ::testing::ExitedWithCode(1), "");
  EXPECT_TRUE(names_in(tmpdir.path).empty());
}

// A signal to end, while a sound is loaded and changed, ends the program at
// once, without the question closing the window asks.
TEST(WorkFolder, SignalsToEndRemoveItAsTheWindowsCloseDoes) {
  for (int signal_number : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal_number));
    ScratchFolder start;
    SpareFolder tmpdir;
    write_file("SOUND.VOC", voc_file({voc_voice_block(samples_ramp(3000), 131)}));
    write_file("test.script", [] {
      const std::string script = "card 220 5\nclick 210 360\nclick 330 415\nclick 170 375\nidle 1000000000\n";
      return Bytes(script.begin(), script.end());
    }());
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      setenv("TMPDIR", tmpdir.path.c_str(), 1);
      const int null = open("/dev/null", O_WRONLY);
      dup2(null, STDOUT_FILENO);
      execl(TONQUIRL_HEADLESS_BINARY, TONQUIRL_HEADLESS_BINARY, "test.script", static_cast<char*>(nullptr));
      _exit(127);
    }
    // Loaded once the work data is in its folder.
    bool loaded = false;
    for (int wait = 0; wait < 1000 && !loaded; ++wait) {
      std::error_code missing;
      for (const auto& entry : fs::directory_iterator(tmpdir.path))
        loaded = loaded || fs::file_size(entry.path() / WORK_DATA_FILE, missing) == 3033;
      if (!loaded) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(loaded);
    kill(child, signal_number);
    int status = 0;
    pid_t ended = 0;
    for (int wait = 0; wait < 1000 && (ended = waitpid(child, &status, WNOHANG)) == 0; ++wait)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (ended == 0) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      ADD_FAILURE() << "the editor did not end";
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_TRUE(names_in(tmpdir.path).empty());
  }
}

// Two editors started in one folder that both users may write in, the
// second while the first has a sound loaded: the first one's work files
// stay, its next command works and its save holds its own sound. Under
// another user where the test may switch users (as root), else as a second
// process of the same user.
class TwoEditors : public WorkDataTest {};

TEST_F(TwoEditors, TheSecondLeavesTheFirstOnesWorkAlone) {
  const std::string as_nobody = "setpriv --reuid=65534 --regid=65534 --clear-groups";
  std::vector<std::pair<const char*, std::string>> seconds = {{"of the same user", ""}};
  if (geteuid() != 0)
    std::printf("not root: the second editor runs under the same user only\n");
  else if (std::system((as_nobody + " test -x '" TONQUIRL_HEADLESS_BINARY "'").c_str()) != 0)
    std::printf("the user nobody cannot run the editor: the second one runs under the same user only\n");
  else
    seconds.push_back({"of another user", as_nobody});
  const Bytes samples = samples_ramp(20000);
  for (const auto& [what, prefix] : seconds) {
    SCOPED_TRACE(what);
    SpareFolder shared(01777);
    SpareFolder tmpdir(01777);
    const std::string sound = shared.path + "/SOUND.VOC";
    write_file(sound, voc_file({voc_voice_block(samples, 131)}));
    fs::permissions(sound, fs::perms(0666));
    const RealWorkFolder work(tmpdir.path.c_str());
    ASSERT_TRUE(work.made());
    fs::current_path(shared.path);
    choose_file("SOUND.VOC");
    ASSERT_EQ(load_attempt(), MSG_NONE);

    const HeadlessRun second = run_headless(
        shared.path, "card 220 5\nclick 210 360\nclick 330 415\nidle 1\ncopy daten.tmp seen.bin\nclick 620 450\n",
        tmpdir.path, prefix);

    EXPECT_EQ(second.exit_code, 0) << second.output;
    EXPECT_EQ(read_file(shared.path + "/seen.bin").size(), samples.size() + 33) << "the second one loaded too";
    EXPECT_EQ(names_in(tmpdir.path), std::vector<std::string>{fs::path(os_work_folder()).filename().string()});
    editor.panel.scope[CONTROL_REVERSE] = SCOPE_WHOLE;
    control_click(CONTROL_REVERSE);
    EXPECT_EQ(editor.report.message_code, MSG_NONE);
    control_click(CONTROL_SAVE);
    EXPECT_EQ(editor.report.message_code, MSG_NONE);
    EXPECT_EQ(read_file(sound), voc_file({voc_voice_block(Bytes(samples.rbegin(), samples.rend()), 131)}));
    fs::current_path(folder.path);
  }
}

}  // namespace
