// How the program was started, and the folder it works in when the desktop
// started it: the environment and user-dirs.dirs read as desktops write them.
#include "platform/start_folder.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

bool set_and_not_empty(const char* value) { return value != nullptr && *value != '\0'; }

bool absolute(const char* value) { return value != nullptr && value[0] == '/'; }

// The file is written for a shell to source: a value stands in double
// quotes, with a backslash before any quote, backslash, dollar or backquote
// it holds.
std::string unquoted(const std::string& value) {
  if (value.size() < 2 || value.front() != '"' || value.back() != '"') return value;
  std::string plain;
  for (size_t index = 1; index + 1 < value.size(); ++index) {
    if (value[index] == '\\' && index + 2 < value.size()) ++index;
    plain += value[index];
  }
  return plain;
}

// XDG_MUSIC_DIR as the file names it, the last line that sets it winning as
// it does for a shell; "" when no line does or its value is neither
// "$HOME/..." nor an absolute path.
// Read with stdio: iostreams would add their locale machinery to the
// browser build's download for one small file.
bool line_read(std::FILE* file, std::string* line) {
  line->clear();
  int character;
  while ((character = std::fgetc(file)) != EOF && character != '\n') *line += static_cast<char>(character);
  return character != EOF || !line->empty();
}

std::string music_folder_named(const fs::path& file_path, const std::string& home) {
  std::FILE* file = std::fopen(file_path.c_str(), "r");
  if (file == nullptr) return "";
  const std::string key = "XDG_MUSIC_DIR=";
  std::string line, found;
  while (line_read(file, &line)) {
    const size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line.compare(start, key.size(), key) != 0) continue;
    const size_t end = line.find_last_not_of(" \t\r");
    std::string value = unquoted(line.substr(start + key.size(), end + 1 - start - key.size()));
    if (value.rfind("$HOME", 0) == 0 && (value.size() == 5 || value[5] == '/'))
      found = home + value.substr(5);
    else
      found = absolute(value.c_str()) ? value : "";
  }
  std::fclose(file);
  return found;
}

// "/home/user/" and "/home/user/./" are the home as much as "/home/user".
std::string normal_folder(const std::string& path) {
  std::string normal = fs::path(path).lexically_normal().string();
  while (normal.size() > 1 && normal.back() == '/') normal.pop_back();
  return normal;
}

bool is_folder(const std::string& path) {
  std::error_code ignored;
  return fs::is_directory(path, ignored);
}

}  // namespace

bool started_by_desktop(const StartFacts& facts) {
  if (facts.input_is_terminal) return false;
  const char* launched_pid = facts.variable("GIO_LAUNCHED_DESKTOP_FILE_PID");
  if (launched_pid != nullptr) {
    char* end = nullptr;
    const long pid = std::strtol(launched_pid, &end, 10);
    if (end != launched_pid && *end == '\0' && pid == facts.process_id) return true;
  }
  return set_and_not_empty(facts.variable("DESKTOP_STARTUP_ID")) ||
         set_and_not_empty(facts.variable("XDG_ACTIVATION_TOKEN"));
}

std::string desktop_start_folder(const StartFacts& facts) {
  const char* home_variable = facts.variable("HOME");
  if (!absolute(home_variable) || !is_folder(home_variable)) return "";
  const std::string home = normal_folder(home_variable);
  // A relative XDG_CONFIG_HOME is invalid and ignored, as for every
  // program that reads it.
  const char* config_variable = facts.variable("XDG_CONFIG_HOME");
  const fs::path config = absolute(config_variable) ? fs::path(config_variable) : fs::path(home) / ".config";
  const std::string music = music_folder_named(config / "user-dirs.dirs", home);
  if (!music.empty() && normal_folder(music) != home && is_folder(music)) return normal_folder(music);
  return home;
}

StartFacts start_facts_of_this_process() {
  return StartFacts{isatty(STDIN_FILENO) == 1, static_cast<long>(getpid()),
                    [](const char* name) -> const char* { return std::getenv(name); }};
}
