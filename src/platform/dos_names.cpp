// 8.3 names for host entries, DOS paths to host paths, DOS wildcards.
#include "platform/dos.h"
#include "platform/dos_names.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

namespace {

char upper_ascii(char character) {
  return (character >= 'a' && character <= 'z') ? char(character - 'a' + 'A') : character;
}

std::string upper_text(const std::string& text) {
  std::string result = text;
  for (char& character : result) character = upper_ascii(character);
  return result;
}

bool allowed_in_short_name(char character) {
  if ((character >= 'A' && character <= 'Z') || (character >= 'a' && character <= 'z') ||
      (character >= '0' && character <= '9'))
    return true;
  return character != '\0' && std::strchr("!#$%&'()-@^_`{}~", character) != nullptr;
}

// The first `limit` allowed characters of `text`, upper-cased.
std::string allowed_prefix(const std::string& text, size_t limit) {
  std::string result;
  for (char character : text) {
    if (result.size() == limit) break;
    if (allowed_in_short_name(character)) result += upper_ascii(character);
  }
  return result;
}

std::string alias_with_number(const std::string& base, int number, const std::string& extension) {
  std::string digits = std::to_string(number);
  size_t keep = digits.size() >= 7 ? 0 : std::min(base.size(), 7 - digits.size());
  std::string alias = base.substr(0, keep) + "~" + digits;
  if (!extension.empty()) alias += "." + extension;
  return alias;
}

// Four upper-case hex digits of an FNV-1a hash of the host name.
std::string name_hash(const std::string& host_name) {
  uint32_t hash = 2166136261u;
  for (unsigned char character : host_name) hash = (hash ^ character) * 16777619u;
  char digits[8];
  std::snprintf(digits, sizeof digits, "%04X", static_cast<unsigned>((hash ^ (hash >> 16)) & 0xFFFF));
  return digits;
}

bool is_directory(const std::string& host_path) {
  struct stat status;
  return stat(host_path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

std::string parent_folder(const std::string& folder) {
  size_t slash = folder.find_last_of('/');
  if (slash == std::string::npos || slash == 0) return "/";
  return folder.substr(0, slash);
}

// The host name of a DOS name in `folder`: its 8.3 name or alias first, then
// the host name itself so plain host names keep working. "" when absent.
std::string find_in_folder(const std::string& folder, const std::string& dos_name) {
  std::vector<DosFolderEntry> entries = dos_list_folder(folder);
  std::string wanted = upper_text(dos_name);
  for (const DosFolderEntry& entry : entries)
    if (entry.short_name == wanted) return entry.host_name;
  for (const DosFolderEntry& entry : entries)
    if (entry.host_name == dos_name) return entry.host_name;
  // An unreadable folder may still let us through to a name we know exactly.
  if (entries.empty() && access(dos_host_join(folder, dos_name).c_str(), F_OK) == 0) return dos_name;
  return "";
}

// Walks a DOS path component by component. The last component must exist
// unless `may_create`; every other one must be a folder.
std::string resolve_dos_path(const std::string& path, bool may_create) {
  std::string rest = path;
  if (rest.find(':') != std::string::npos) {
    if (rest.size() < 2 || rest[1] != ':' || upper_ascii(rest[0]) != 'C') return "";
    rest = rest.substr(2);
  }
  std::string folder = (!rest.empty() && rest[0] == '\\') ? std::string("/") : dos_host_cwd();
  std::vector<std::string> components;
  size_t start = 0;
  while (start <= rest.size()) {
    size_t end = rest.find('\\', start);
    if (end == std::string::npos) end = rest.size();
    if (end > start) components.push_back(rest.substr(start, end - start));
    start = end + 1;
  }
  for (size_t index = 0; index < components.size(); ++index) {
    const std::string& component = components[index];
    bool last = index + 1 == components.size();
    if (component.find('/') != std::string::npos) return "";
    if (component == ".") continue;
    if (component == "..") {
      if (folder == "/") return "";
      folder = parent_folder(folder);
      continue;
    }
    std::string host_name = find_in_folder(folder, component);
    if (host_name.empty()) {
      if (!(last && may_create)) return "";
      host_name = component;
    }
    folder = dos_host_join(folder, host_name);
    if (!last && !is_directory(folder)) return "";
  }
  return folder;
}

bool is_bare_name(const char* path) {
  return std::strchr(path, ':') == nullptr && std::strchr(path, '\\') == nullptr;
}

// The 11-character blank-padded name and extension DOS compares wildcards in;
// a "*" fills the rest of its part with "?".
void to_padded_form(const char* text, char padded[11]) {
  std::memset(padded, ' ', 11);
  if (std::strcmp(text, ".") == 0 || std::strcmp(text, "..") == 0) {
    std::memcpy(padded, text, std::strlen(text));
    return;
  }
  const char* cursor = text;
  for (int part = 0; part < 2; ++part) {
    int offset = part == 0 ? 0 : 8;
    int width = part == 0 ? 8 : 3;
    int position = 0;
    while (*cursor != '\0' && *cursor != '.') {
      if (*cursor == '*') {
        while (position < width) padded[offset + position++] = '?';
      } else if (position < width) {
        padded[offset + position++] = upper_ascii(*cursor);
      }
      ++cursor;
    }
    if (*cursor == '.') ++cursor;
  }
}

}  // namespace

bool dos_is_short_name(const std::string& host_name) {
  size_t dot = host_name.find('.');
  std::string base = host_name.substr(0, dot);
  std::string extension = dot == std::string::npos ? "" : host_name.substr(dot + 1);
  if (base.empty() || base.size() > 8 || extension.size() > 3) return false;
  if (dot != std::string::npos && extension.empty()) return false;
  for (char character : base + extension)
    if (!allowed_in_short_name(character)) return false;
  return true;
}

std::vector<DosFolderEntry> dos_list_folder(const std::string& host_folder) {
  std::vector<DosFolderEntry> entries;
  DIR* folder = opendir(host_folder.c_str());
  if (folder == nullptr) return entries;
  while (dirent* entry = readdir(folder)) {
    if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
    entries.push_back({entry->d_name, ""});
  }
  closedir(folder);
  std::sort(entries.begin(), entries.end(),
            [](const DosFolderEntry& a, const DosFolderEntry& b) { return a.host_name < b.host_name; });

  // Valid names claim their own upper-case form first, so that aliases never
  // take a name a real entry already shows as.
  std::unordered_set<std::string> taken;
  for (DosFolderEntry& entry : entries) {
    if (!dos_is_short_name(entry.host_name)) continue;
    std::string short_name = upper_text(entry.host_name);
    if (taken.insert(short_name).second) entry.short_name = short_name;
  }
  // A long name whose six-character base no other long name in the folder
  // shares becomes BASE~1. Where several share it, numbering them in folder
  // order would let one file's alias change when another appears or goes
  // (and the file dialog keeps full paths across such changes), so each takes
  // two characters of its base and four hex digits of a hash of its own name.
  struct Shape {
    std::string base, extension;
  };
  std::vector<Shape> shapes(entries.size());
  std::unordered_map<std::string, int> sharing;
  for (size_t i = 0; i < entries.size(); ++i) {
    if (!entries[i].short_name.empty()) continue;
    const std::string& host = entries[i].host_name;
    std::string name = host.substr(std::min(host.find_first_not_of('.'), host.size()));
    size_t dot = name.find_last_of('.');
    shapes[i].base = allowed_prefix(name.substr(0, dot), 6);
    shapes[i].extension = dot == std::string::npos ? "" : allowed_prefix(name.substr(dot + 1), 3);
    if (shapes[i].base.empty()) shapes[i].base.push_back('_');
    ++sharing[shapes[i].base];
  }
  for (size_t i = 0; i < entries.size(); ++i) {
    if (!entries[i].short_name.empty()) continue;
    std::string base = shapes[i].base;
    if (sharing[base] > 1) base = base.substr(0, 2) + name_hash(entries[i].host_name);
    int number = 1;
    std::string alias = alias_with_number(base, number, shapes[i].extension);
    while (!taken.insert(alias).second) alias = alias_with_number(base, ++number, shapes[i].extension);
    entries[i].short_name = alias;
  }
  return entries;
}

std::string dos_short_name(const char* host_folder, const char* host_name) {
  if (std::strcmp(host_name, ".") == 0 || std::strcmp(host_name, "..") == 0) return host_name;
  for (const DosFolderEntry& entry : dos_list_folder(host_folder))
    if (entry.host_name == host_name) return entry.short_name;
  return "";
}

bool dos_wildcard_match(const char* pattern, const char* short_name) {
  char wanted[11], name[11];
  to_padded_form(pattern, wanted);
  to_padded_form(short_name, name);
  for (int position = 0; position < 11; ++position)
    if (wanted[position] != '?' && wanted[position] != name[position]) return false;
  return true;
}

// The folder last seen current: once it is removed the host cannot name it,
// but it stays the program's folder, and writing there must fail rather
// than land in "/".
// A folder nested deeper than PATH_MAX is named all the same (the C
// library walks up for it), so that nothing meant for it lands in "/":
// the host then refuses the name, and the program says so.
std::string dos_host_cwd() {
  static std::string last_seen;
  if (char* named = getcwd(nullptr, 0)) {
    last_seen = named;
    std::free(named);
  }
  return last_seen.empty() ? "/" : last_seen;
}

std::string dos_host_join(const std::string& folder, const std::string& name) {
  if (folder.empty() || folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

std::string dos_resolve(const char* path, bool may_create) {
  if (path == nullptr || *path == '\0') return "";
  if (path[0] == '/' || is_bare_name(path)) return path;
  return resolve_dos_path(path, may_create);
}

std::string dos_resolve_folder(const char* path) {
  if (path == nullptr || *path == '\0') return "";
  std::string folder = resolve_dos_path(path, false);
  return (!folder.empty() && is_directory(folder)) ? folder : "";
}

std::string dos_host_path(const char* path) { return dos_resolve(path, false); }

std::string dos_host_path_here(const char* name) {
  if (name == nullptr || *name == '\0' || !is_bare_name(name)) return "";
  return resolve_dos_path(std::string(".\\") + name, false);
}
