// Started from a shell the editor works in the current folder; started by
// the desktop (its menu, a file manager), in the user's music folder or the
// home: how a start by the desktop is told, which folder that is, and what
// the user sees of it in the file dialog and the saved clip buffers.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "platform/start_folder.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;
using Variables = std::map<std::string, std::string>;

constexpr long OWN_ID = 4242;

StartFacts facts_of(bool terminal, const Variables& variables) {
  return StartFacts{terminal, OWN_ID, [variables](const char* name) -> const char* {
                      const auto found = variables.find(name);
                      return found == variables.end() ? nullptr : found->second.c_str();
                    }};
}

TEST(StartFolder, TheDesktopIsToldByItsMarkWithoutATerminal) {
  const struct {
    const char* what;
    bool terminal;
    Variables variables;
    bool by_desktop;
  } cases[] = {
      {"a GLib launcher's child", false, {{"GIO_LAUNCHED_DESKTOP_FILE_PID", "4242"}}, true},
      {"a launcher's child that inherited a terminal", true, {{"GIO_LAUNCHED_DESKTOP_FILE_PID", "4242"}}, false},
      {"the mark of a launched ancestor", false, {{"GIO_LAUNCHED_DESKTOP_FILE_PID", "4241"}}, false},
      {"a mark that is no number", false, {{"GIO_LAUNCHED_DESKTOP_FILE_PID", "4242x"}}, false},
      {"an empty mark", false, {{"GIO_LAUNCHED_DESKTOP_FILE_PID", ""}}, false},
      {"startup notification on X11", false, {{"DESKTOP_STARTUP_ID", "launcher-1_TIME0"}}, true},
      {"an empty startup id", false, {{"DESKTOP_STARTUP_ID", ""}}, false},
      {"activation on Wayland", false, {{"XDG_ACTIVATION_TOKEN", "token"}}, true},
      {"a terminal opened by a launcher", true, {{"XDG_ACTIVATION_TOKEN", "token"}, {"DESKTOP_STARTUP_ID", "x"}}, false},
      {"a script or a service without a terminal", false, {{"HOME", "/home/user"}}, false},
      {"a shell", true, {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(started_by_desktop(facts_of(c.terminal, c.variables)), c.by_desktop);
  }
}

void write_text(const std::string& path, const std::string& text) {
  write_file(path, std::vector<uint8_t>(text.begin(), text.end()));
}

// '@' in a path stands for the scratch folder.
std::string placed(const char* text, const std::string& folder) {
  std::string path = text;
  if (const size_t at = path.find('@'); at != std::string::npos) path.replace(at, 1, folder);
  return path;
}

TEST(StartFolder, TheMusicFolderWhenThereIsOneElseTheHome) {
  ScratchFolder folder;
  const struct {
    const char* what;
    const char* user_dirs;    // ~/.config/user-dirs.dirs; nullptr: no such file
    const char* config_home;  // XDG_CONFIG_HOME; nullptr: unset
    const char* home;         // HOME; nullptr: unset
    const char* expected;     // "": stay where started
  } cases[] = {
      {"the music folder", "XDG_MUSIC_DIR=\"$HOME/Music\"\n", nullptr, "@/home", "@/home/Music"},
      {"a music folder that is not there", "XDG_MUSIC_DIR=\"$HOME/Musik\"\n", nullptr, "@/home", "@/home"},
      {"a music file, not a folder", "XDG_MUSIC_DIR=\"$HOME/file\"\n", nullptr, "@/home", "@/home"},
      {"the home as music folder", "XDG_MUSIC_DIR=\"$HOME/\"\n", nullptr, "@/home", "@/home"},
      {"the home bare", "XDG_MUSIC_DIR=\"$HOME\"\n", nullptr, "@/home", "@/home"},
      {"no music line", "XDG_DESKTOP_DIR=\"$HOME/Music\"\n", nullptr, "@/home", "@/home"},
      {"no user-dirs.dirs", nullptr, nullptr, "@/home", "@/home"},
      {"a trailing slash on HOME", "XDG_MUSIC_DIR=\"$HOME/Music\"\n", nullptr, "@/home/", "@/home/Music"},
      {"an absolute music folder", "XDG_MUSIC_DIR=\"@/sounds\"\n", nullptr, "@/home", "@/sounds"},
      {"a relative value", "XDG_MUSIC_DIR=\"Music\"\n", nullptr, "@/home", "@/home"},
      {"another variable than HOME", "XDG_MUSIC_DIR=\"$HOMEX/Music\"\n", nullptr, "@/home", "@/home"},
      {"blanks, quotes, a comment and the last line winning",
       "# written by xdg-user-dirs-update\nXDG_MUSIC_DIR=\"$HOME/Music\"\n"
       "  XDG_MUSIC_DIR=\"$HOME/Meine \\\"Lieder\\\"\"\r\n",
       nullptr, "@/home", "@/home/Meine \"Lieder\""},
      {"a folder of its own for the settings", nullptr, "@/settings", "@/home", "@/home/Music"},
      {"a relative XDG_CONFIG_HOME, ignored", "XDG_MUSIC_DIR=\"$HOME/Klang\"\n", "settings", "@/home",
       "@/home/Klang"},
      {"no HOME", "XDG_MUSIC_DIR=\"$HOME/Music\"\n", nullptr, nullptr, ""},
      {"a relative HOME", "XDG_MUSIC_DIR=\"$HOME/Music\"\n", nullptr, "home", ""},
      {"a HOME that is not there", "XDG_MUSIC_DIR=\"$HOME/Music\"\n", nullptr, "@/gone", ""},
  };
  for (const char* made : {"home/.config", "home/Music", "home/Klang", "home/Meine \"Lieder\"", "settings", "sounds"})
    fs::create_directories(made);
  write_text("home/file", "");
  // Read only where XDG_CONFIG_HOME leads; it names another folder than
  // the home's own file does.
  write_text("settings/user-dirs.dirs", "XDG_MUSIC_DIR=\"$HOME/Music\"\n");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove("home/.config/user-dirs.dirs");
    if (c.user_dirs != nullptr) write_text("home/.config/user-dirs.dirs", placed(c.user_dirs, folder.path));
    Variables variables;
    if (c.home != nullptr) variables["HOME"] = placed(c.home, folder.path);
    if (c.config_home != nullptr) variables["XDG_CONFIG_HOME"] = placed(c.config_home, folder.path);
    EXPECT_EQ(desktop_start_folder(facts_of(false, variables)), placed(c.expected, folder.path));
  }
}

// The whole editor as the user meets it: the first dialog lists the music
// folder, LADEN takes its first file, and the clip buffer saved lands there;
// started from a shell with the same environment, all stays in the folder
// started in.
TEST(StartFolder, StartedByTheDesktopTheEditorWorksInTheMusicFolder) {
  ScratchFolder folder;
  SpareFolder tmpdir;
  fs::create_directories("home/.config");
  write_text("home/.config/user-dirs.dirs", "XDG_MUSIC_DIR=\"$HOME/Music\"\n");
  // Told apart by their samples: all 200 in the music folder, 50 where started.
  const std::vector<uint8_t> music_file = voc_file({voc_voice_block(std::vector<uint8_t>(1500, 200), 131)});
  const std::vector<uint8_t> start_file = voc_file({voc_voice_block(std::vector<uint8_t>(700, 50), 131)});
  // LADEN on the first file, Einlesen Puffer 001, Speichern Puffer 001, ENDE.
  const std::string work = "card 220 5\nclick 210 360\nclick 330 415\nidle 1\n"
                           "click 290 435\nclick 400 375\nidle 1\nclick 620 450\n";
  const struct {
    const char* started;
    const char* works_in;
    uint8_t sample;  // of the file LADEN took
  } cases[] = {
      {"started desktop\n", "home/Music", 200},
      {"", "start", 50},
      {"started shell\n", "start", 50},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.started);
    fs::remove_all("home/Music");
    fs::remove_all("start");
    fs::create_directory("home/Music");
    fs::create_directory("start");
    write_file("home/Music/TONE.VOC", music_file);
    write_file("start/OTHER.VOC", start_file);
    const std::string environment = "env -u XDG_CONFIG_HOME HOME='" + folder.path + "/home'";
    const HeadlessRun run = run_headless(folder.path + "/start", c.started + work, tmpdir.path, environment);
    EXPECT_EQ(run.exit_code, 0) << run.output;
    // The buffer holds the loaded sound: the file the dialog listed first.
    const std::string other = std::string(c.works_in) == "start" ? "home/Music" : "start";
    const std::vector<uint8_t> saved = read_file(std::string(c.works_in) + "/PUFF_001.VOC");
    ASSERT_GT(saved.size(), 33u);
    EXPECT_EQ(saved[32], c.sample);
    EXPECT_FALSE(fs::exists(other + "/PUFF_001.VOC"));
    EXPECT_EQ(folder_contents(folder.path + "/" + other).size(), 1u);
    EXPECT_TRUE(fs::is_empty(tmpdir.path));
  }
}

}  // namespace
