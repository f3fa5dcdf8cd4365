/*
 * Mounts a tmpfs of limited size on a fresh folder under /tmp and takes both away when the object
 * dies. A constructor step that fails leaves its text in `reason`, and an empty `reason` is what
 * counts as mounted.
 */
#include "mount_support.h"

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "test_support.h"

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
  // MNT_DETACH unhooks the mount even while a file in it is open; the bare folder below can then
  // be removed.
  if (mounted()) umount2(path.c_str(), MNT_DETACH);
  std::error_code ignored;
  if (!path.empty()) std::filesystem::remove(path, ignored);
}

bool SmallTmpfs::remount_read_only() {
  return mounted() && mount("tonquirl-test", path.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

void fill_until(const std::string& folder, uint64_t left) {
  struct statvfs status {};
  ASSERT_EQ(statvfs(folder.c_str(), &status), 0);
  const uint64_t free_now = uint64_t(status.f_bavail) * status.f_frsize;
  ASSERT_GT(free_now, left);
  // With 262144 bytes free and `left` 4096, the filler gets 258048 bytes.
  write_file(folder + "/filler", std::vector<uint8_t>(free_now - left, 0x55));
}
