// How the DOS file services reach a host file: a work file through the
// work folder's descriptor, and only a plain file at all.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/dos_names.h"
#include "platform/os.h"

HostPlace dos_place(const std::string& host_path) {
  const std::string& folder = os_work_folder();
  const int descriptor = os_work_folder_descriptor();
  if (descriptor < 0 || folder.empty()) return {AT_FDCWD, host_path, false};
  const std::string inside = folder.back() == '/' ? folder : folder + "/";
  const bool in_work_folder = host_path.size() > inside.size() && host_path.compare(0, inside.size(), inside) == 0 &&
                              host_path.find('/', inside.size()) == std::string::npos;
  if (!in_work_folder) return {AT_FDCWD, host_path, false};
  return {descriptor, host_path.substr(inside.size()), true};
}

int dos_open_plain(const HostPlace& place, int flags, unsigned mode) {
  const int no_follow = place.in_work_folder ? O_NOFOLLOW : 0;
  const int descriptor = openat(place.folder, place.name.c_str(), flags | no_follow | O_NONBLOCK | O_CLOEXEC, mode);
  if (descriptor < 0) return -1;
  struct stat status;
  if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
    close(descriptor);
    errno = EINVAL;
    return -1;
  }
  // Reads and writes wait as they always did.
  fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
  return descriptor;
}
