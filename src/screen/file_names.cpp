#include "screen/file_names.h"

#include <cstdio>
#include <string>

#include "core/editor_state.h"
#include "platform/dos.h"
#include "platform/host_files.h"

// A root folder already ends in a backslash.
void file_path_build(const std::string& dos_folder) {
  const char* format = !dos_folder.empty() && dos_folder.back() == '\\' ? "%s%s" : "%s\\%s";
  std::snprintf(editor.sound.file_path, sizeof editor.sound.file_path, format, dos_folder.c_str(),
                editor.sound.file_name);
}

void file_dialog_name_file(const char* host_path) {
  std::snprintf(editor.sound.host_path, sizeof editor.sound.host_path, "%s", host_path);
  const std::string folder = host_folder_of(host_path);
  const std::string name = host_name_of(host_path);
  // A folder that may not be listed gives no 8.3 names; the host name,
  // cut to the field, still tells the user which file it is.
  const std::string short_name = dos_short_name(folder.c_str(), name.c_str());
  std::snprintf(editor.sound.file_name, sizeof editor.sound.file_name, "%.12s",
                (short_name.empty() ? name : short_name).c_str());
  file_path_build(dos_path_of_host_folder(folder));
}

bool file_dialog_open_in(const char* host_path) {
  if (!host_is_folder(host_path)) return false;
  std::snprintf(editor.dialog.folder, sizeof editor.dialog.folder, "%s", host_path);
  return true;
}
