/*
 * Collects what the file dialog lists, through DOS-style searches of the current folder and trial
 * selections of drives. Both functions work on the process's current drive and folder, so these
 * must be set before read_folder_lists is called.
 */
#include "screen/file_lists.h"

#include <algorithm>

#include "platform/dos.h"
#include "platform/host_files.h"

namespace {

bool has_extension(const std::string& host_name, const char* const* extensions) {
  for (const char* const* extension = extensions; extension != nullptr && *extension != nullptr; ++extension)
    if (host_name_ends_with(host_name, *extension)) return true;
  return false;
}

constexpr uint8_t UNLISTED_FOLDER_BITS = DOS_ATTR_HIDDEN | DOS_ATTR_SYSTEM;

}  // namespace

void read_folder_lists(const FileFilter& filter, FolderLists* lists) {
  lists->files.clear();
  lists->folders.clear();

  // Without a wildcard every file is found and the host name decides, since an ending like .flac
  // does not fit an 8.3 name.
  const char* pattern = filter.wildcard != nullptr ? filter.wildcard : "*.*";
  DosFindData found;
  for (int result = dos_find_first(pattern, 0, &found); result == 0; result = dos_find_next(&found))
    if (filter.wildcard != nullptr || has_extension(found.host_name, filter.host_extensions))
      lists->files.push_back(found.name);

  // A DOS search for directories also returns ordinary files, hence the test of the attribute bit.
  for (int result = dos_find_first("*.*", DOS_ATTR_DIRECTORY, &found); result == 0; result = dos_find_next(&found))
    if ((found.attributes & DOS_ATTR_DIRECTORY) != 0 && (found.attributes & UNLISTED_FOLDER_BITS) == 0)
      lists->folders.push_back(found.name);

  std::sort(lists->files.begin(), lists->files.end());
  std::sort(lists->folders.begin(), lists->folders.end());
}

DriveSet probe_drives() {
  int original = dos_get_drive();
  DriveSet drives{dos_set_drive(original), false};
  // A drive that cannot be made current leaves the old one current, so
  // reading back tells whether the selection took.
  while (drives.count > 0) {
    dos_set_drive(drives.count - 1);
    if (dos_get_drive() == drives.count - 1) break;
    --drives.count;
  }
  // The loop settles only the highest drive, so B, which may be missing below it, is tried
  // separately.
  dos_set_drive(1);
  drives.drive_b_present = dos_get_drive() == 1;
  dos_set_drive(original);
  return drives;
}
