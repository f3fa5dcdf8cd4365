// A save's scratch file beside its target: private while the data goes in,
// locked while its save lives, given the old file's owner, attributes and
// permissions only once the data is on the disk, and renamed into place.
// The leftovers of saves that were killed are removed by the next save into
// the same folder.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#ifndef __EMSCRIPTEN__
#include <sys/xattr.h>
#endif
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <random>
#include <vector>

#include "platform/dos_names.h"
#include "platform/host_files.h"

namespace {

constexpr size_t UNIQUE_LETTERS = 6;

std::string random_letters(size_t count) {
  static const char LETTERS[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  static std::random_device source;
  std::string letters;
  for (size_t index = 0; index < count; ++index) letters += LETTERS[source() % (sizeof LETTERS - 1)];
  return letters;
}

bool is_scratch_name(const char* name, const char* prefix) {
  const size_t prefix_length = std::strlen(prefix);
  if (std::strncmp(name, prefix, prefix_length) != 0 || std::strlen(name) != prefix_length + UNIQUE_LETTERS)
    return false;
  for (const char* letter = name + prefix_length; *letter != '\0'; ++letter)
    if (!std::isalnum(static_cast<unsigned char>(*letter))) return false;
  return true;
}

bool same_file(const struct stat& one, const struct stat& other) {
  return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

// Whether the name in the folder still leads to the open file: a sweep of
// another save may have taken a fresh file for a leftover before it was
// locked.
bool still_named(int folder, const char* name, int descriptor) {
  struct stat named, opened;
  return fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) == 0 && fstat(descriptor, &opened) == 0 &&
         same_file(named, opened);
}

// A scratch file of this user that no save holds locked was left by one
// that was killed.
void remove_if_left_over(int folder, const char* name) {
  const int descriptor = openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) return;
  struct stat status;
  if (fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == geteuid() &&
      flock(descriptor, LOCK_EX | LOCK_NB) == 0 && still_named(folder, name, descriptor))
    unlinkat(folder, name, 0);
  close(descriptor);
}

void remove_left_over_scratch_files(int folder, const char* prefix) {
  const int listed = dup(folder);
  DIR* listing = listed >= 0 ? fdopendir(listed) : nullptr;
  if (listing == nullptr) {
    if (listed >= 0) close(listed);
    return;
  }
  std::vector<std::string> names;
  while (dirent* entry = readdir(listing))
    if (is_scratch_name(entry->d_name, prefix)) names.push_back(entry->d_name);
  closedir(listing);
  for (const std::string& name : names) remove_if_left_over(folder, name.c_str());
}

// A new file, owner-only from its first moment, locked, and still the one
// its name leads to; -1 when another save's sweep came between (the caller
// tries another name) or it could not be made.
int create_locked(int folder, const std::string& name, int* error) {
  const int descriptor = openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (descriptor < 0) {
    *error = errno;
    return -1;
  }
  if (flock(descriptor, LOCK_EX | LOCK_NB) == 0 && still_named(folder, name.c_str(), descriptor)) return descriptor;
  close(descriptor);
  *error = EEXIST;
  return -1;
}

mode_t current_umask() {
  const mode_t mask = umask(0);
  umask(mask);
  return mask;
}

// The user's own attributes and the access lists, as far as this user may
// set them on the new file; one that cannot be copied is no reason to fail
// the save. The browser's memory file system keeps none.
void copy_extended_attributes([[maybe_unused]] const std::string& model, [[maybe_unused]] int descriptor) {
#ifndef __EMSCRIPTEN__
  const ssize_t size = listxattr(model.c_str(), nullptr, 0);
  if (size <= 0) return;
  std::vector<char> names(size_t(size) + 1, '\0');
  const ssize_t listed = listxattr(model.c_str(), names.data(), names.size() - 1);
  for (ssize_t offset = 0; offset < listed; offset += ssize_t(std::strlen(names.data() + offset)) + 1) {
    const char* name = names.data() + offset;
    if (std::strncmp(name, "user.", 5) != 0 && std::strncmp(name, "system.posix_acl_", 17) != 0) continue;
    const ssize_t length = getxattr(model.c_str(), name, nullptr, 0);
    if (length < 0) continue;
    std::vector<char> value(size_t(length) + 1);
    const ssize_t got = getxattr(model.c_str(), name, value.data(), value.size());
    if (got >= 0) fsetxattr(descriptor, name, value.data(), size_t(got), 0);
  }
#endif
}

}  // namespace

DosFile* host_create_in(const std::string& folder, const char* prefix, HostScratch* scratch) {
  const int place = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (place < 0) {
    dos_note_write_error(nullptr, errno);
    return nullptr;
  }
  remove_left_over_scratch_files(place, prefix);
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string name = prefix + random_letters(UNIQUE_LETTERS);
    int error = 0;
    const int descriptor = create_locked(place, name, &error);
    if (descriptor < 0) {
      if (error == EEXIST) continue;
      dos_note_write_error(nullptr, error);
      break;
    }
    // The lock stays with a second descriptor of the same open file when
    // the stream is closed, until the rename.
    const int lock = dup(descriptor);
    FILE* stream = lock >= 0 ? fdopen(descriptor, "wb") : nullptr;
    if (stream == nullptr) {
      close(descriptor);
      if (lock >= 0) close(lock);
      unlinkat(place, name.c_str(), 0);
      break;
    }
    close(place);
    *scratch = HostScratch{dos_host_join(folder, name), lock};
    return new DosFile{stream, true, false, 0, DOS_WRITE_FAULT_NONE};
  }
  close(place);
  return nullptr;
}

bool host_settle(DosFile* file, const std::string& model) {
  if (file == nullptr || file->write_failed) return false;
  const int descriptor = fileno(file->stream);
  if (fflush(file->stream) != 0 || fsync(descriptor) != 0) {
    file->write_failed = true;
    dos_note_write_error(file, errno);
    return false;
  }
  struct stat status;
  mode_t mode = 0666 & ~current_umask();
  if (!model.empty() && stat(model.c_str(), &status) == 0) {
    // Only root may give a file away; anyone else keeps the new file as
    // their own, which is no reason to fail the save.
    if (fchown(descriptor, status.st_uid, status.st_gid) != 0) errno = 0;
    copy_extended_attributes(model, descriptor);
    mode = status.st_mode & 07777;
  }
  if (fchmod(descriptor, mode) != 0) return false;
  if (fsync(descriptor) != 0) {
    file->write_failed = true;
    dos_note_write_error(file, errno);
    return false;
  }
  return true;
}

// The folder is flushed for the rename to outlast a power loss; a file
// system that cannot flush folders has the new file in place all the same.
bool host_replace(HostScratch* scratch, const std::string& to) {
  if (rename(scratch->path.c_str(), to.c_str()) != 0) {
    dos_note_write_error(nullptr, errno);
    return false;
  }
  const int folder = open(host_folder_of(to).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    fsync(folder);
    close(folder);
  }
  if (scratch->lock >= 0) close(scratch->lock);
  *scratch = HostScratch{};
  return true;
}

void host_scratch_drop(HostScratch* scratch) {
  if (!scratch->path.empty()) unlink(scratch->path.c_str());
  if (scratch->lock >= 0) close(scratch->lock);
  *scratch = HostScratch{};
}
