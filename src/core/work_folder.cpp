/*
 * Brackets the life of a run's temporary files, with the same purge run after the folder is made
 * and before it goes.
 */
#include "core/work_folder.h"

#include "core/history.h"
#include "core/work_files.h"
#include "platform/os.h"

bool work_folder_open() {
  if (os_work_folder_create(WORK_FOLDER_PREFIX, WORK_FOLDER_LOCK).empty()) return false;
  purge_temp_files();
  return true;
}

void work_folder_close() {
  if (os_work_folder().empty()) return;
  // Must precede the removal, since work_path yields names only while the folder exists.
  purge_temp_files();
  os_work_folder_remove();
}

void purge_temp_files() {
  for (int number = 0; number <= 999; ++number) work_delete(buffer_file_name(number).c_str());
  for (const char* file :
       {WORK_DATA_FILE, WORK_HEADER_FILE, PLAY_FILE, CUT_SCRATCH_FILE, BUFFER_SCRATCH_FILE, SPEED_SCRATCH_FILE})
    work_delete(file);
  history_clear();
}
