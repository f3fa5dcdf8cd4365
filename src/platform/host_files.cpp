// The host side of saving: names found in their folder, symlinks followed
// only as far as the host's own rule would, which file a path leads to;
// and whether a named file can be read at all. The scratch files are in
// host_scratch.cpp.
#include "platform/host_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <deque>

#include "platform/dos_names.h"

namespace {

constexpr int LINK_HOPS = 40;  // as many as the host follows itself

struct PathPart {
  std::string name;
  bool from_link;  // the text of a link named it
};

void push_parts_front(std::deque<PathPart>* rest, const std::string& path, bool from_link) {
  std::deque<PathPart> parts;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    if (end > start) parts.push_back({path.substr(start, end - start), from_link});
    start = end + 1;
  }
  rest->insert(rest->begin(), parts.begin(), parts.end());
}

std::string with_rest(std::string folder, const std::deque<PathPart>& rest) {
  for (const PathPart& part : rest) folder = dos_host_join(folder, part.name);
  return folder;
}

// The host's protected_symlinks rule, which the kernel applies only to
// links it follows itself, never to ours: in a folder that is sticky and
// writable by everybody, a link is followed only when it belongs to this
// user or to the folder's owner.
bool may_follow(const std::string& folder, const struct stat& link) {
  struct stat place;
  if (stat(folder.c_str(), &place) != 0) return false;
  const bool shared = (place.st_mode & S_ISVTX) != 0 && (place.st_mode & S_IWOTH) != 0;
  return !shared || link.st_uid == place.st_uid || link.st_uid == geteuid();
}

bool read_link(const std::string& path, std::string* target) {
  char text[PATH_MAX];
  const ssize_t length = readlink(path.c_str(), text, sizeof text - 1);
  if (length < 0) return false;
  target->assign(text, size_t(length));
  return true;
}

}  // namespace

std::string host_folder_of(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string host_name_of(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string host_path_in(const std::string& folder, const std::string& name) { return dos_host_join(folder, name); }

bool host_name_ends_with(const std::string& name, const char* ending) {
  const size_t length = std::strlen(ending);
  return name.size() >= length && strncasecmp(name.c_str() + name.size() - length, ending, length) == 0;
}

// One part at a time, as the kernel walks a path: the folder reached so
// far holds no link, so ".." is its parent.
std::string host_final_path(const std::string& path) {
  std::string folder = !path.empty() && path[0] == '/' ? "/" : dos_host_cwd();
  std::deque<PathPart> rest;
  push_parts_front(&rest, path, false);
  int hops = 0;
  while (!rest.empty()) {
    const PathPart part = rest.front();
    rest.pop_front();
    if (part.name == ".") continue;
    if (part.name == "..") {
      folder = host_folder_of(folder);
      continue;
    }
    const std::string next = dos_host_join(folder, part.name);
    struct stat status;
    if (lstat(next.c_str(), &status) != 0) {
      // A link to nothing would have the save make a file wherever it says.
      if (errno != ENOENT || part.from_link) return "";
      return with_rest(next, rest);
    }
    if (S_ISLNK(status.st_mode)) {
      std::string target;
      if (++hops > LINK_HOPS || !may_follow(folder, status) || !read_link(next, &target)) return "";
      if (!target.empty() && target[0] == '/') folder = "/";
      push_parts_front(&rest, target, true);
      continue;
    }
    if (!rest.empty() && !S_ISDIR(status.st_mode)) return "";
    folder = next;
  }
  return folder;
}

// Of several names that differ only in case, the first in byte order, so
// the answer does not depend on the order the folder lists them in.
std::string host_name_in_folder(const std::string& folder, const std::string& name) {
  struct stat status;
  if (lstat(dos_host_join(folder, name).c_str(), &status) == 0) return name;
  std::string found;
  if (DIR* listing = opendir(folder.c_str())) {
    while (dirent* entry = readdir(listing))
      if (strcasecmp(entry->d_name, name.c_str()) == 0 && (found.empty() || found > entry->d_name))
        found = entry->d_name;
    closedir(listing);
  }
  return found.empty() ? name : found;
}

HostFileFacts host_file_facts(const std::string& path) {
  struct stat status;
  if (stat(path.c_str(), &status) != 0) return {false, false, false};
  const bool writable = access(path.c_str(), W_OK) == 0 && (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
  return {true, S_ISREG(status.st_mode), writable};
}

// Opened without blocking, so that a FIFO or a device answers at once.
std::string host_read_refusal(const std::string& path) {
  const int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) return std::strerror(errno);
  close(descriptor);
  return "";
}

bool host_is_folder(const std::string& path) {
  struct stat status;
  return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

namespace {

HostFileIdentity identity_from(const struct stat& status) {
  return {true, uint64_t(status.st_dev), uint64_t(status.st_ino), uint32_t(status.st_uid)};
}

}  // namespace

HostFileIdentity host_file_identity(const std::string& path) {
  struct stat status;
  return stat(path.c_str(), &status) == 0 ? identity_from(status) : HostFileIdentity{false, 0, 0, 0};
}

HostFileIdentity host_file_identity_of(DosFile* file) {
  struct stat status;
  if (file == nullptr || fstat(fileno(file->stream), &status) != 0) return {false, 0, 0, 0};
  return identity_from(status);
}

int host_open_plain_for_reading(const char* host_path) {
  return host_path == nullptr ? -1 : dos_open_plain(dos_place(host_path), O_RDONLY);
}
