// The file selection dialog: drives and sub-folders on the left, the
// loadable files of the current folder on the right.
#pragma once

struct FileFilter;

// Runs until " LADEN" (on a listed file) or "ABBRUCH" is pressed: 1 with the
// chosen name in file_name and its host path in host_path, 0 with both
// unchanged. The files listed are those the filter admits. file_path is
// rebuilt from the folder shown last in both cases. The drive and folder
// current at the call are current again on return; a current folder that
// was removed gives way to its nearest existing ancestor.
int file_dialog(const FileFilter& filter);
