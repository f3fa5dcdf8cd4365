// The host services of os.h in a web page. The page's /tmp is memory of its
// own: no other copy of the program works there, so the work folder needs
// no lock and there are no folders of dead copies to sweep; and no signal
// asks a page to end.
#include <dirent.h>
#include <emscripten.h>
#include <errno.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/os.h"

namespace {

std::string folder;
bool made = false;  // by os_work_folder_create, so ours to remove

}  // namespace

std::string os_work_folder_create(const char* prefix, const char*) {
  std::string pattern = std::string("/tmp/") + prefix + "XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) return "";
  os_work_folder_remove();
  folder = pattern;
  made = true;
  return folder;
}

const std::string& os_work_folder() { return folder; }

// Nobody else reaches the page's memory: the files go by their paths.
int os_work_folder_descriptor() { return -1; }

// The work folder holds files only.
void os_work_folder_remove() {
  if (!made) return;
  if (DIR* listing = opendir(folder.c_str())) {
    while (dirent* entry = readdir(listing)) {
      const std::string name = entry->d_name;
      if (name != "." && name != "..") unlink((folder + "/" + name).c_str());
    }
    closedir(listing);
  }
  rmdir(folder.c_str());
  folder.clear();
  made = false;
}

void os_work_folder_use(const std::string& host_folder) {
  os_work_folder_remove();
  folder = host_folder;
}

void os_watch_end_signals() {}

bool os_end_requested() { return false; }

// Emscripten's allocator has no mallinfo2.
size_t os_free_heap() {
  const struct mallinfo heap = mallinfo();
  return heap.fordblks > 0 ? static_cast<size_t>(heap.fordblks) : 0;
}

void os_note_unsaved(bool unsaved) {
  EM_ASM({ Module.tonquirlUnsaved = !!$0; }, unsaved);
}

// The C library declares copy_file_range but does not have it; answering
// as a kernel without it does sends every copy through a buffer.
extern "C" ssize_t copy_file_range(int, off_t*, int, off_t*, size_t, unsigned) {
  errno = ENOSYS;
  return -1;
}
