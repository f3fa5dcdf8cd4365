// The host services of os.h on a POSIX system with the GNU C library.
#include "platform/os.h"

#include <dirent.h>
#include <fcntl.h>
#include <malloc.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

namespace {

struct WorkFolder {
  std::string path;
  bool made = false;  // by os_work_folder_create, so ours to remove
  pid_t maker = 0;    // a forked child must not remove its parent's folder
  int lock = -1;
};

WorkFolder work;

volatile sig_atomic_t end_requested = 0;
constexpr int END_SIGNALS[] = {SIGTERM, SIGINT, SIGHUP};
struct sigaction earlier_actions[std::size(END_SIGNALS)];

// A backend may have asked for the same signals before (SDL turns them into
// a window close); it still hears them.
void on_end_signal(int number, siginfo_t* info, void* context) {
  end_requested = 1;
  for (size_t index = 0; index < std::size(END_SIGNALS); ++index) {
    if (END_SIGNALS[index] != number) continue;
    const struct sigaction& earlier = earlier_actions[index];
    if ((earlier.sa_flags & SA_SIGINFO) != 0) {
      if (earlier.sa_sigaction != nullptr) earlier.sa_sigaction(number, info, context);
    } else if (earlier.sa_handler != SIG_DFL && earlier.sa_handler != SIG_IGN) {
      earlier.sa_handler(number);
    }
  }
}

// Only an absolute folder: a relative $TMPDIR would put the work files into
// whatever folder the program was started in.
bool usable_parent(const char* folder) {
  struct stat status;
  return folder != nullptr && folder[0] == '/' && stat(folder, &status) == 0 && S_ISDIR(status.st_mode) &&
         access(folder, W_OK | X_OK) == 0;
}

std::string joined(const std::string& folder, const std::string& name) {
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

// The lock file is made under a passing name and renamed once it is
// locked, so a copy sweeping the parent never meets it unlocked.
int take_lock(const std::string& folder, const char* lock_name) {
  const std::string passing = joined(folder, std::string(lock_name) + ".new");
  const int descriptor = open(passing.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (descriptor < 0) return -1;
  if (flock(descriptor, LOCK_EX | LOCK_NB) == 0 && rename(passing.c_str(), joined(folder, lock_name).c_str()) == 0)
    return descriptor;
  close(descriptor);
  unlink(passing.c_str());
  return -1;
}

constexpr size_t UNIQUE_LETTERS = 6;  // the XXXXXX mkdtemp fills in

// Only the names mkdtemp gives: other folders that merely start alike are
// someone else's.
bool is_work_folder_name(const char* name, const char* prefix) {
  const size_t prefix_length = std::strlen(prefix);
  if (std::strncmp(name, prefix, prefix_length) != 0 || std::strlen(name) != prefix_length + UNIQUE_LETTERS)
    return false;
  for (const char* letter = name + prefix_length; *letter != '\0'; ++letter)
    if (!std::isalnum(static_cast<unsigned char>(*letter))) return false;
  return true;
}

// A folder without a lock file belongs to a copy that is just starting.
void remove_dead_folders(const std::string& parent, const char* prefix, const char* lock_name) {
  std::vector<std::string> names;
  if (DIR* folder = opendir(parent.c_str())) {
    while (dirent* entry = readdir(folder))
      if (is_work_folder_name(entry->d_name, prefix)) names.push_back(entry->d_name);
    closedir(folder);
  }
  for (const std::string& name : names) {
    const std::string path = joined(parent, name);
    struct stat status;
    if (path == work.path || lstat(path.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) ||
        status.st_uid != geteuid())
      continue;
    const int lock = open(joined(path, lock_name).c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (lock < 0) continue;
    if (flock(lock, LOCK_EX | LOCK_NB) == 0) {
      std::error_code ignored;
      std::filesystem::remove_all(path, ignored);
    }
    close(lock);
  }
}

}  // namespace

std::string os_work_folder_create(const char* prefix, const char* lock_name) {
  std::vector<std::string> parents;
  const char* wanted = std::getenv("TMPDIR");
  if (wanted != nullptr && *wanted != '\0' && usable_parent(wanted)) parents.push_back(wanted);
  parents.push_back("/tmp");
  for (const std::string& parent : parents) {
    std::string pattern = joined(parent, std::string(prefix) + "XXXXXX");
    if (mkdtemp(pattern.data()) == nullptr) continue;
    const int lock = take_lock(pattern, lock_name);
    if (lock < 0) {
      rmdir(pattern.c_str());
      continue;
    }
    work = WorkFolder{pattern, true, getpid(), lock};
    remove_dead_folders(parent, prefix, lock_name);
    // Whatever way the program ends, the folder goes with it.
    static bool removal_registered = false;
    if (!removal_registered) removal_registered = std::atexit(os_work_folder_remove) == 0;
    return work.path;
  }
  return "";
}

const std::string& os_work_folder() { return work.path; }

void os_work_folder_remove() {
  if (!work.made || work.maker != getpid()) return;
  std::error_code ignored;
  std::filesystem::remove_all(work.path, ignored);
  close(work.lock);
  work = WorkFolder{};
}

void os_work_folder_use(const std::string& host_folder) {
  os_work_folder_remove();
  work = WorkFolder{host_folder, false, 0, -1};
}

void os_watch_end_signals() {
  static bool watching = false;
  if (watching) return;
  watching = true;
  for (size_t index = 0; index < std::size(END_SIGNALS); ++index) {
    struct sigaction earlier {};
    if (sigaction(END_SIGNALS[index], nullptr, &earlier) != 0) continue;
    if ((earlier.sa_flags & SA_SIGINFO) == 0 && earlier.sa_handler == SIG_IGN) continue;
    earlier_actions[index] = earlier;
    struct sigaction ours {};
    ours.sa_sigaction = on_end_signal;
    sigemptyset(&ours.sa_mask);
    // Restarted calls: a signal must not turn a file write into a failure.
    ours.sa_flags = SA_SIGINFO | SA_RESTART;
    sigaction(END_SIGNALS[index], &ours, nullptr);
  }
}

bool os_end_requested() { return end_requested != 0; }

size_t os_free_heap() { return mallinfo2().fordblks; }
