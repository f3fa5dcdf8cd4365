#include "mount_support.h"

#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

SmallTmpfs::SmallTmpfs(const char* size) {
  char pattern[] = "/tmp/tqmountXXXXXX";
  if (mkdtemp(pattern) == nullptr) {
    reason = "no folder to mount on";
    return;
  }
  path = pattern;
  if (geteuid() != 0) {
    reason = "mounting needs root";
    return;
  }
  const std::string options = std::string("size=") + size + ",mode=0755";
  if (mount("tonquirl-test", path.c_str(), "tmpfs", 0, options.c_str()) != 0)
    reason = std::string("mount -t tmpfs is not allowed here: ") + std::strerror(errno);
}

SmallTmpfs::~SmallTmpfs() {
  if (mounted()) umount2(path.c_str(), MNT_DETACH);
  std::error_code ignored;
  if (!path.empty()) std::filesystem::remove(path, ignored);
}

bool SmallTmpfs::remount_read_only() {
  return mounted() && mount("tonquirl-test", path.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}
