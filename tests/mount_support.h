// A small memory file system of the test's own, for what only a real file
// system shows: a disk that fills up, a folder nobody may write in even as
// root. Mounting needs root; where it is not allowed, `reason` says why and
// the test skips what needs it.
#pragma once
#include <cstdint>
#include <string>

struct SmallTmpfs {
  explicit SmallTmpfs(const char* size);  // as mount's size option: "256k"
  ~SmallTmpfs();
  bool mounted() const { return reason.empty(); }
  // Mounts it again read-only: nobody may write there, root included.
  bool remount_read_only();
  std::string path;
  std::string reason;
};

// Fills the file system of `folder` until `left` bytes are free, or less,
// with the file "filler".
void fill_until(const std::string& folder, uint64_t left);
