// What the file dialog shows of the current folder and the machine: the
// loadable files, the plain sub-folders, and which drives can be offered.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "formats/file_filter.h"

// Every entry of the folder, however many: the dialog pages through them.
// Each name is an 8.3 name.
struct FolderLists {
  std::vector<std::string> files;
  std::vector<std::string> folders;
};

struct DriveSet {
  int count;  // one more than the highest drive that can be made current
  bool drive_b_present;
};

// The file names the filter admits and the sub-folders that are neither
// hidden nor system folders, each list sorted byte-wise. A folder nobody may
// write in is listed: a collection of sounds kept read-only is browsed as
// any other.
void read_folder_lists(const FileFilter& filter, FolderLists* lists);

// Probes the drives by selecting them; the current drive is selected again
// before it returns.
DriveSet probe_drives();
