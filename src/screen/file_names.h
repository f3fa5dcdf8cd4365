// How a chosen file is named: the DOS path the file dialog builds for it,
// and a file or folder chosen without the dialog.
#pragma once
#include <string>

// editor.sound.file_path: file_name in the DOS folder, as "%s\%s", or as
// "%s%s" where the folder is a root ("C:\").
void file_path_build(const std::string& dos_folder);

// A file chosen without the dialog (dropped onto the window, named on the
// command line) by its absolute host path: host_path, and file_name and
// file_path as the dialog would have named it.
void file_dialog_name_file(const char* host_path);

// A folder named on the command line is where the next dialog opens: true
// when the host path is a folder, which then counts as the last one left.
bool file_dialog_open_in(const char* host_path);
