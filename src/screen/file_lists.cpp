#include "screen/file_lists.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/dos.h"

namespace {

int compare_names(const void* left, const void* right) {
  return std::strcmp(static_cast<const char*>(left), static_cast<const char*>(right));
}

void sort_names(char (*names)[LIST_NAME_SIZE], int count) {
  if (count > 1) std::qsort(names, size_t(count), LIST_NAME_SIZE, compare_names);
}

void copy_name(char* target, const char* name) {
  std::strncpy(target, name, LIST_NAME_SIZE - 1);
  target[LIST_NAME_SIZE - 1] = '\0';
}

bool ends_with_ignoring_case(const std::string& name, const char* ending) {
  const size_t length = std::strlen(ending);
  if (name.size() < length) return false;
  for (size_t index = 0; index < length; ++index)
    if (std::tolower(static_cast<unsigned char>(name[name.size() - length + index])) !=
        std::tolower(static_cast<unsigned char>(ending[index])))
      return false;
  return true;
}

bool has_extension(const std::string& host_name, const char* const* extensions) {
  for (const char* const* extension = extensions; extension != nullptr && *extension != nullptr; ++extension)
    if (ends_with_ignoring_case(host_name, *extension)) return true;
  return false;
}

}  // namespace

void read_folder_lists(const FileFilter& filter, FolderLists* lists) {
  lists->file_count = 0;
  lists->folder_count = 0;

  const char* pattern = filter.wildcard != nullptr ? filter.wildcard : "*.*";
  DosFindData found;
  for (int result = dos_find_first(pattern, 0, &found);
       result == 0 && lists->file_count < FILE_LIST_CAPACITY; result = dos_find_next(&found))
    if (filter.wildcard != nullptr || has_extension(found.host_name, filter.host_extensions))
      copy_name(lists->files[lists->file_count++], found.name);

  // A hidden, system or read-only folder carries more bits than the
  // directory bit and stays out of the list.
  for (int result = dos_find_first("*.*", DOS_ATTR_DIRECTORY, &found);
       result == 0 && lists->folder_count < FOLDER_LIST_CAPACITY; result = dos_find_next(&found))
    if (found.attributes == DOS_ATTR_DIRECTORY) copy_name(lists->folders[lists->folder_count++], found.name);

  sort_names(lists->files, lists->file_count);
  sort_names(lists->folders, lists->folder_count);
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
  dos_set_drive(1);
  drives.drive_b_present = dos_get_drive() == 1;
  dos_set_drive(original);
  return drives;
}
