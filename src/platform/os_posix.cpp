// The host services of os.h on a POSIX system with the GNU C library.
#include "platform/os.h"

#include <fcntl.h>
#include <malloc.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {

struct FolderLock {
  int descriptor = -1;
  std::string path;  // absolute: the file dialog changes folders
};

FolderLock held;

void release() {
  if (held.descriptor < 0) return;
  unlink(held.path.c_str());
  close(held.descriptor);
  held.descriptor = -1;
}

}  // namespace

bool os_lock_folder(const char* name) {
  char folder[4096];
  if (getcwd(folder, sizeof folder) == nullptr) return true;  // nothing to lock against
  held.path = std::string(folder) + "/" + name;
  // A first program ending unlinks the file it locked; if that happened between
  // our open and our lock, the lock is on a file nobody else sees: try again.
  for (int attempt = 0; attempt < 5; ++attempt) {
    const int descriptor = open(held.path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (descriptor < 0) return true;  // a read-only folder cannot hold work files either; let it fail there
    if (flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
      close(descriptor);
      return false;
    }
    struct stat opened {}, named {};
    if (fstat(descriptor, &opened) == 0 && stat(held.path.c_str(), &named) == 0 &&
        opened.st_ino == named.st_ino && opened.st_dev == named.st_dev) {
      held.descriptor = descriptor;
      std::atexit(release);
      return true;
    }
    close(descriptor);
  }
  return false;
}

size_t os_free_heap() { return mallinfo2().fordblks; }
