// The work folder of os.h on a POSIX system: made private, reached through
// one descriptor from then on, locked while its program lives, and the
// folders of copies that died cleared away. Every step inside a folder goes
// through a descriptor of it, so that a folder renamed, or a link put in
// its place, by someone who may write in the parent (a $TMPDIR without the
// sticky bit) leads nothing of ours elsewhere.
#include "platform/os.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

namespace {

struct WorkFolder {
  std::string path;
  int descriptor = -1;
  bool made = false;  // by os_work_folder_create, so ours to remove
  pid_t maker = 0;    // a forked child must not remove its parent's folder
  int lock = -1;
};

WorkFolder work;

// A copy that is starting has made its folder and not yet locked it; one
// whose folder has had no lock file for this long died in between.
constexpr time_t LOCKLESS_GRACE_SECONDS = 60;
constexpr size_t UNIQUE_LETTERS = 6;  // the XXXXXX mkdtemp fills in

// Only an absolute folder: a relative $TMPDIR would put the work files into
// whatever folder the program was started in.
bool usable_parent(const char* folder) {
  struct stat status;
  return folder != nullptr && folder[0] == '/' && stat(folder, &status) == 0 && S_ISDIR(status.st_mode) &&
         access(folder, W_OK | X_OK) == 0;
}

std::string joined(const std::string& folder, const std::string& name) {
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

int open_folder_at(int parent, const char* name) {
  return openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// The folder as mkdtemp makes it: this user's, mode 0700. Anything else
// under its name was put there by someone else.
bool is_private_folder(int descriptor) {
  struct stat status;
  return fstat(descriptor, &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == geteuid() &&
         (status.st_mode & 07777) == 0700;
}

// The lock file is made under a passing name and renamed once it is
// locked, so a copy sweeping the parent never meets it unlocked.
int take_lock(int folder, const char* lock_name) {
  const std::string passing = std::string(lock_name) + ".new";
  const int descriptor = openat(folder, passing.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (descriptor < 0) return -1;
  if (flock(descriptor, LOCK_EX | LOCK_NB) == 0 && renameat(folder, passing.c_str(), folder, lock_name) == 0)
    return descriptor;
  close(descriptor);
  unlinkat(folder, passing.c_str(), 0);
  return -1;
}

std::vector<std::string> names_in(int folder) {
  std::vector<std::string> names;
  const int listed = dup(folder);
  DIR* listing = listed >= 0 ? fdopendir(listed) : nullptr;
  if (listing == nullptr) {
    if (listed >= 0) close(listed);
    return names;
  }
  rewinddir(listing);  // the duplicate shares its position with every other
  while (dirent* entry = readdir(listing))
    if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
      names.push_back(entry->d_name);
  closedir(listing);
  return names;
}

// Only the names mkdtemp gives: other folders that merely start alike are
// someone else's.
bool is_work_folder_name(const std::string& name, const char* prefix) {
  const size_t prefix_length = std::strlen(prefix);
  if (name.compare(0, prefix_length, prefix) != 0 || name.size() != prefix_length + UNIQUE_LETTERS) return false;
  for (size_t index = prefix_length; index < name.size(); ++index)
    if (!std::isalnum(static_cast<unsigned char>(name[index]))) return false;
  return true;
}

// Everything inside the folder, sub-folders with all they hold; a link
// inside is removed, never followed.
void empty_folder(int folder) {
  for (const std::string& name : names_in(folder)) {
    struct stat status;
    if (fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!S_ISDIR(status.st_mode)) {
      unlinkat(folder, name.c_str(), 0);
      continue;
    }
    const int inner = open_folder_at(folder, name.c_str());
    if (inner < 0) continue;
    empty_folder(inner);
    close(inner);
    unlinkat(folder, name.c_str(), AT_REMOVEDIR);
  }
}

// A folder of this user whose copy died: nobody holds its lock, or it has
// had no lock file for longer than a start takes (killed between making
// the folder and locking it).
bool left_by_dead_copy(int folder, const char* lock_name) {
  struct stat status;
  if (fstat(folder, &status) != 0 || status.st_uid != geteuid()) return false;
  const int lock = openat(folder, lock_name, O_RDWR | O_NOFOLLOW | O_CLOEXEC);
  if (lock < 0) return errno == ENOENT && std::time(nullptr) - status.st_mtime > LOCKLESS_GRACE_SECONDS;
  const bool dead = flock(lock, LOCK_EX | LOCK_NB) == 0;
  close(lock);
  return dead;
}

void remove_dead_folders(const std::string& parent_path, const char* prefix, const char* lock_name) {
  const int parent = open(parent_path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (parent < 0) return;
  for (const std::string& name : names_in(parent)) {
    if (!is_work_folder_name(name, prefix) || joined(parent_path, name) == work.path) continue;
    const int folder = open_folder_at(parent, name.c_str());  // a link is no folder of ours
    if (folder < 0) continue;
    if (left_by_dead_copy(folder, lock_name)) {
      empty_folder(folder);
      unlinkat(parent, name.c_str(), AT_REMOVEDIR);
    }
    close(folder);
  }
  close(parent);
}

// Made by mkdtemp a moment ago: the folder is opened once and checked, and
// then only its descriptor is used.
void forget_work_folder() {
  if (work.descriptor >= 0) close(work.descriptor);
  if (work.lock >= 0) close(work.lock);
  work = WorkFolder{};
}

bool take_folder(const std::string& path, const char* lock_name) {
  const int folder = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (folder < 0) return false;
  const int lock = is_private_folder(folder) ? take_lock(folder, lock_name) : -1;
  if (lock < 0) {
    close(folder);
    return false;
  }
  forget_work_folder();
  work = WorkFolder{path, folder, true, getpid(), lock};
  return true;
}

// By its name only while the name still leads to it: a folder renamed away
// stays, empty, where it went.
void remove_own_folder() {
  struct stat ours, named;
  if (fstat(work.descriptor, &ours) == 0 && lstat(work.path.c_str(), &named) == 0 && ours.st_dev == named.st_dev &&
      ours.st_ino == named.st_ino)
    rmdir(work.path.c_str());
}

}  // namespace

std::string os_work_folder_create(const char* prefix, const char* lock_name) {
  std::vector<std::string> parents;
  const char* wanted = std::getenv("TMPDIR");
  if (wanted != nullptr && *wanted != '\0' && usable_parent(wanted)) parents.push_back(wanted);
  parents.push_back("/tmp");
  for (const std::string& parent : parents) {
    std::string pattern = joined(parent, std::string(prefix) + "XXXXXX");
    if (mkdtemp(pattern.data()) == nullptr) continue;
    if (!take_folder(pattern, lock_name)) {
      rmdir(pattern.c_str());
      continue;
    }
    remove_dead_folders(parent, prefix, lock_name);
    // Whatever way the program ends, the folder goes with it.
    static bool removal_registered = false;
    if (!removal_registered) removal_registered = std::atexit(os_work_folder_remove) == 0;
    return work.path;
  }
  return "";
}

const std::string& os_work_folder() { return work.path; }

int os_work_folder_descriptor() { return work.descriptor; }

void os_work_folder_remove() {
  if (!work.made || work.maker != getpid()) return;
  empty_folder(work.descriptor);
  remove_own_folder();
  forget_work_folder();
}

void os_work_folder_use(const std::string& host_folder) {
  os_work_folder_remove();
  forget_work_folder();
  const int descriptor = host_folder.empty() ? -1 : open(host_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  work = WorkFolder{host_folder, descriptor, false, 0, -1};
}
