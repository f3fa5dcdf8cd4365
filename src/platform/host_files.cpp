// The host side of saving: symlinks followed, names found in their folder,
// a scratch file of our own, its data and permissions brought to the disk,
// the rename over the target; and whether a named file can be read at all.
#include "platform/host_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <random>

#include "platform/dos_names.h"

namespace {

constexpr int LINK_HOPS = 40;  // as many as the host follows itself

std::string random_letters(size_t count) {
  static const char LETTERS[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  static std::random_device source;
  std::string letters;
  for (size_t index = 0; index < count; ++index) letters += LETTERS[source() % (sizeof LETTERS - 1)];
  return letters;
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

std::string host_final_path(const std::string& path) {
  std::string current = path;
  for (int hop = 0; hop < LINK_HOPS; ++hop) {
    struct stat status;
    if (lstat(current.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
      char folder[PATH_MAX];
      // A folder that is gone cannot be resolved; the path stays as it is
      // and writing through it fails.
      if (realpath(host_folder_of(current).c_str(), folder) == nullptr) return current;
      return dos_host_join(folder, host_name_of(current));
    }
    char target[PATH_MAX];
    const ssize_t length = readlink(current.c_str(), target, sizeof target - 1);
    if (length < 0) return "";
    target[length] = '\0';
    current = target[0] == '/' ? std::string(target) : dos_host_join(host_folder_of(current), target);
  }
  return "";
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

DosFile* host_create_in(const std::string& folder, const char* prefix, std::string* path) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string candidate = dos_host_join(folder, prefix + random_letters(6));
    const int descriptor = open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (descriptor < 0) {
      if (errno == EEXIST) continue;
      dos_note_write_error(nullptr, errno);
      return nullptr;
    }
    FILE* stream = fdopen(descriptor, "wb");
    if (stream == nullptr) {
      close(descriptor);
      unlink(candidate.c_str());
      return nullptr;
    }
    *path = candidate;
    return new DosFile{stream, true, false, 0, DOS_WRITE_FAULT_NONE};
  }
  return nullptr;
}

bool host_settle(DosFile* file, const std::string& model) {
  if (file == nullptr || file->write_failed) return false;
  if (fflush(file->stream) != 0) {
    file->write_failed = true;
    dos_note_write_error(file, errno);
    return false;
  }
  const int descriptor = fileno(file->stream);
  struct stat status;
  if (!model.empty() && stat(model.c_str(), &status) == 0) {
    // Only root may give a file away; anyone else keeps the new file as
    // their own, which is no reason to fail the save.
    if (fchown(descriptor, status.st_uid, status.st_gid) != 0) errno = 0;
    if (fchmod(descriptor, status.st_mode & 07777) != 0) return false;
  }
  if (fsync(descriptor) != 0) {
    file->write_failed = true;
    dos_note_write_error(file, errno);
    return false;
  }
  return true;
}

// The folder is flushed for the rename to outlast a power loss; a file
// system that cannot flush folders has the new file in place all the same.
bool host_replace(const std::string& from, const std::string& to) {
  if (rename(from.c_str(), to.c_str()) != 0) {
    dos_note_write_error(nullptr, errno);
    return false;
  }
  const int folder = open(host_folder_of(to).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    fsync(folder);
    close(folder);
  }
  return true;
}
