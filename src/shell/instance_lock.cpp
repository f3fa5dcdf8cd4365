#include "shell/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {

int lock_descriptor = -1;
std::string lock_path;  // absolute: the file dialog changes folders

void release() {
  if (lock_descriptor < 0) return;
  unlink(lock_path.c_str());
  close(lock_descriptor);
  lock_descriptor = -1;
}

}  // namespace

bool instance_lock_acquire() {
  char folder[4096];
  if (getcwd(folder, sizeof folder) == nullptr) return true;  // nothing to lock against
  lock_path = std::string(folder) + "/" + INSTANCE_LOCK_FILE;
  // A first editor ending unlinks the file it locked; if that happened between
  // our open and our lock, the lock is on a file nobody else sees: try again.
  for (int attempt = 0; attempt < 5; ++attempt) {
    const int descriptor = open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (descriptor < 0) return true;  // a read-only folder cannot hold work files either; let it fail there
    if (flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
      close(descriptor);
      return false;
    }
    struct stat opened {}, named {};
    if (fstat(descriptor, &opened) == 0 && stat(lock_path.c_str(), &named) == 0 &&
        opened.st_ino == named.st_ino && opened.st_dev == named.st_dev) {
      lock_descriptor = descriptor;
      std::atexit(release);
      return true;
    }
    close(descriptor);
  }
  return false;
}
