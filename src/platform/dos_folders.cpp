// Folder services: find first/next, current folder, drives, free space.
#include "platform/dos.h"
#include "platform/dos_names.h"
#include "platform/os.h"

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <vector>

namespace {

constexpr int DOS_ERROR_PATH_NOT_FOUND = 3;
constexpr int DOS_ERROR_NO_MORE_FILES = 18;
constexpr uint8_t SELECTIVE_BITS = DOS_ATTR_HIDDEN | DOS_ATTR_SYSTEM | DOS_ATTR_DIRECTORY;

struct FoundEntry {
  std::string name;
  std::string host_name;
  uint8_t attributes;
  uint32_t size;
};

// Each search lists the folder once at find first, so files created while a
// caller walks the results do not shift them. Keyed by the caller's record.
std::map<const DosFindData*, std::vector<FoundEntry>> searches;

int64_t work_folder_free_override = -1;
int64_t elsewhere_free_override = -1;

uint32_t clamp_to_32_bits(uint64_t value) { return value > 0xFFFFFFFFull ? 0xFFFFFFFFu : uint32_t(value); }

bool is_in_work_folder(const std::string& host_path) {
  const std::string& work_folder = os_work_folder();
  return !work_folder.empty() && host_path.compare(0, work_folder.size(), work_folder) == 0 &&
         (host_path.size() == work_folder.size() || host_path[work_folder.size()] == '/');
}

// A file or folder that does not exist yet counts by the nearest folder
// that does.
template <typename Status, typename Query>
bool nearest(const std::string& host_path, Status* status, Query query) {
  std::string place = host_path.empty() ? "." : host_path;
  while (query(place.c_str(), status) != 0) {
    const size_t slash = place.find_last_of('/');
    if (errno != ENOENT || slash == std::string::npos || place == "/") return false;
    place = place.substr(0, std::max<size_t>(slash, 1));
  }
  return true;
}

bool file_system_of(const std::string& host_path, struct statvfs* status) {
  return nearest(host_path, status, [](const char* path, struct statvfs* found) { return statvfs(path, found); });
}

bool nearest_status(const std::string& host_path, struct stat* status) {
  return nearest(host_path, status, [](const char* path, struct stat* found) { return stat(path, found); });
}

uint8_t attributes_of(const std::string& host_name, const struct stat& status) {
  uint8_t attributes = 0;
  if (S_ISDIR(status.st_mode)) attributes |= DOS_ATTR_DIRECTORY;
  if (host_name[0] == '.') attributes |= DOS_ATTR_HIDDEN;
  // Read-only means nobody may write, not "this user may not": otherwise a
  // user could not walk down from the root through folders owned by others.
  if ((status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) attributes |= DOS_ATTR_READONLY;
  return attributes;
}

// Splits "C:\X\*.VOC" into the folder part "C:\X\" and the name pattern.
void split_pattern(const std::string& pattern, std::string& folder_part, std::string& name_part) {
  size_t cut = pattern.find_last_of("\\:");
  folder_part = cut == std::string::npos ? "" : pattern.substr(0, cut + 1);
  name_part = cut == std::string::npos ? pattern : pattern.substr(cut + 1);
}

bool take_snapshot(const std::string& pattern, uint8_t wanted, std::vector<FoundEntry>& found) {
  found.clear();
  std::string folder_part, name_pattern;
  split_pattern(pattern, folder_part, name_pattern);
  std::string folder = folder_part.empty() ? dos_host_cwd() : dos_resolve_folder(folder_part.c_str());
  if (folder.empty()) return false;

  if (folder != "/" && (wanted & DOS_ATTR_DIRECTORY) != 0) {
    for (const char* dots : {".", ".."})
      if (dos_wildcard_match(name_pattern.c_str(), dots)) found.push_back({dots, dots, DOS_ATTR_DIRECTORY, 0});
  }
  for (const DosFolderEntry& entry : dos_list_folder(folder)) {
    struct stat status;
    if (stat(dos_host_join(folder, entry.host_name).c_str(), &status) != 0) continue;
    // DOS knows files and folders: a FIFO or device (or a link to one) is
    // nothing anyone could load.
    if (!S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode)) continue;
    uint8_t attributes = attributes_of(entry.host_name, status);
    if ((attributes & SELECTIVE_BITS & ~wanted) != 0) continue;
    if (!dos_wildcard_match(name_pattern.c_str(), entry.short_name.c_str())) continue;
    uint32_t size = S_ISDIR(status.st_mode) ? 0 : clamp_to_32_bits(uint64_t(status.st_size));
    found.push_back({entry.short_name, entry.host_name, attributes, size});
  }
  return true;
}

int deliver_next(DosFindData* data) {
  auto search = searches.find(data);
  if (search == searches.end() || data->next >= search->second.size()) {
    if (search != searches.end()) searches.erase(search);
    return DOS_ERROR_NO_MORE_FILES;
  }
  const FoundEntry& entry = search->second[data->next++];
  std::strncpy(data->name, entry.name.c_str(), sizeof data->name - 1);
  data->name[sizeof data->name - 1] = '\0';
  data->host_name = entry.host_name;
  data->attributes = entry.attributes;
  data->size = entry.size;
  return 0;
}

}  // namespace

int dos_find_first(const char* pattern, uint8_t attributes, DosFindData* data) {
  if (pattern == nullptr || data == nullptr) return DOS_ERROR_PATH_NOT_FOUND;
  data->pattern = pattern;
  data->wanted = attributes;
  data->next = 0;
  std::vector<FoundEntry>& found = searches[data];
  if (!take_snapshot(data->pattern, attributes, found)) {
    searches.erase(data);
    return DOS_ERROR_PATH_NOT_FOUND;
  }
  return deliver_next(data);
}

int dos_find_next(DosFindData* data) {
  if (data == nullptr) return DOS_ERROR_NO_MORE_FILES;
  // A copied search record has no snapshot of its own: list again and go on
  // from the same position, which the sorted order makes the same entry.
  if (searches.find(data) == searches.end()) {
    std::vector<FoundEntry> found;
    if (!take_snapshot(data->pattern, data->wanted, found)) return DOS_ERROR_NO_MORE_FILES;
    searches[data] = std::move(found);
  }
  return deliver_next(data);
}

bool dos_chdir(const char* path) {
  std::string folder = dos_resolve_folder(path);
  if (folder.empty() || chdir(folder.c_str()) != 0) return false;
  dos_host_cwd();  // seen current from now on
  return true;
}

std::string dos_current_host_folder() { return dos_host_cwd(); }

void dos_chdir_existing() { dos_chdir_host_nearest(dos_host_cwd()); }

void dos_chdir_host_nearest(const std::string& host_folder) {
  std::string folder = host_folder.empty() || host_folder[0] != '/' ? "/" : host_folder;
  struct stat status;
  while (folder != "/" && (stat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)))
    folder = folder.substr(0, std::max<size_t>(folder.find_last_of('/'), 1));
  if (chdir(folder.c_str()) != 0) return;
  dos_host_cwd();  // seen current from now on
}

std::string dos_getcwd() { return dos_path_of_host_folder(dos_host_cwd()); }

std::string dos_path_of_host_folder(const std::string& host) {
  std::string result = "C:";
  std::string folder = "/";
  size_t start = 1;
  while (start < host.size()) {
    size_t end = host.find('/', start);
    if (end == std::string::npos) end = host.size();
    std::string component = host.substr(start, end - start);
    start = end + 1;
    if (component.empty()) continue;
    std::string short_name = dos_short_name(folder.c_str(), component.c_str());
    // Below an unreadable folder the host name is all we have; path look-up
    // accepts it there as it is.
    result += "\\" + (short_name.empty() ? component : short_name);
    folder = dos_host_join(folder, component);
  }
  return result == "C:" ? "C:\\" : result;
}

int dos_get_drive() { return 2; }

int dos_set_drive(int) { return 3; }

uint32_t dos_free_space() { return dos_free_space_at(dos_host_cwd()); }

uint32_t dos_free_space_at(const std::string& host_path) { return clamp_to_32_bits(dos_free_bytes_at(host_path)); }

uint64_t dos_free_bytes_at(const std::string& host_path) {
  const bool in_work_folder = is_in_work_folder(host_path);
  const int64_t override = in_work_folder ? work_folder_free_override : elsewhere_free_override;
  if (override >= 0) return uint64_t(override);
  struct statvfs status;
  const int work_descriptor = os_work_folder_descriptor();
  if (in_work_folder && work_descriptor >= 0) {
    if (fstatvfs(work_descriptor, &status) != 0) return 0;
  } else if (!file_system_of(host_path, &status)) {
    return 0;
  }
  return uint64_t(status.f_bavail) * uint64_t(status.f_frsize);
}

bool dos_shares_work_file_system(const std::string& host_path) {
  if (is_in_work_folder(host_path)) return true;
  const int work_descriptor = os_work_folder_descriptor();
  struct stat place, work;
  const bool work_known = work_descriptor >= 0 ? fstat(work_descriptor, &work) == 0
                                               : stat(os_work_folder().c_str(), &work) == 0;
  return elsewhere_free_override < 0 && work_known && nearest_status(host_path, &place) && place.st_dev == work.st_dev;
}

void dos_set_free_space_override(int64_t bytes, DosFreeSpacePlace place) {
  const int64_t figure = bytes < 0 ? -1 : bytes;
  if (place != DOS_FREE_SPACE_ELSEWHERE) work_folder_free_override = figure;
  if (place != DOS_FREE_SPACE_WORK_FOLDER) elsewhere_free_override = figure;
}

namespace {
uint32_t outside_changes = 0;
}

void dos_note_outside_change() { ++outside_changes; }

uint32_t dos_outside_changes() { return outside_changes; }
