// What the file dialog shows of the current folder and the machine: the
// loadable files, the plain sub-folders, and which drives can be offered.
#pragma once
#include <cstdint>

constexpr int FILE_LIST_CAPACITY = 204;
constexpr int FOLDER_LIST_CAPACITY = 63;
constexpr int LIST_NAME_SIZE = 13;  // an 8.3 name and its terminating zero

struct FolderLists {
  char files[FILE_LIST_CAPACITY][LIST_NAME_SIZE];
  int file_count;
  char folders[FOLDER_LIST_CAPACITY][LIST_NAME_SIZE];
  int folder_count;
};

struct DriveSet {
  int count;           // one more than the highest drive that can be made current
  bool drive_b_present;
};

// What the dialog lists of a folder: the files whose 8.3 names match a DOS
// wildcard ("*.VOC"), or, without one, the files whose host names end in
// one of a set of extensions of any length and letter case (".wav",
// ".aiff"); they show by their 8.3 names either way.
struct FileFilter {
  const char* wildcard;
  const char* const* host_extensions;  // ends with nullptr
};

// The file names the filter admits and the sub-folders whose attribute byte
// is the directory bit alone, each list sorted byte-wise.
void read_folder_lists(const FileFilter& filter, FolderLists* lists);

// Probes the drives by selecting them; the current drive is selected again
// before it returns.
DriveSet probe_drives();
