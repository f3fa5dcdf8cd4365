// Copies between files by path, in the kernel where the host can: no byte
// passes through the program, and a file system that shares blocks between
// files may copy none at all.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/dos.h"
#include "platform/dos_names.h"

namespace {

// Where copy_file_range cannot copy between the two files (another file
// system on an old kernel, a file system without it), the copy goes on
// through a buffer.
bool kernel_cannot_copy(int error) {
  return error == EXDEV || error == ENOSYS || error == EINVAL || error == EOPNOTSUPP;
}

// Answers the bytes copied; `error` gets the host's reason when it stopped early.
size_t copy_through_buffer(int source, off_t from, int target, off_t to, size_t count, int* error) {
  char buffer[65536];
  size_t copied = 0;
  while (copied < count) {
    const size_t wanted = count - copied < sizeof buffer ? count - copied : sizeof buffer;
    const ssize_t got = pread(source, buffer, wanted, from + off_t(copied));
    if (got <= 0) {
      if (got < 0) *error = errno;
      break;
    }
    // A short write is tried again for the rest, so that a full disk
    // answers with its reason.
    ssize_t put = 0;
    while (put < got) {
      errno = 0;
      const ssize_t more = pwrite(target, buffer + put, size_t(got - put), to + off_t(copied) + put);
      if (more <= 0) break;
      put += more;
    }
    copied += size_t(put);
    if (put < got) {
      *error = errno != 0 ? errno : EIO;
      break;
    }
  }
  return copied;
}

}  // namespace

size_t dos_kernel_copy(int source, off_t from, int target, off_t to, size_t count, int* error) {
  off_t in = from;
  off_t out = to;
  size_t copied = 0;
  while (copied < count) {
    const ssize_t done = copy_file_range(source, &in, target, &out, count - copied, 0);
    if (done > 0) {
      copied += size_t(done);
      continue;
    }
    if (done < 0 && kernel_cannot_copy(errno))
      return copied + copy_through_buffer(source, in, target, out, count - copied, error);
    if (done < 0) *error = errno;
    break;  // 0: the source ended
  }
  return copied;
}

bool dos_copy_part(const char* from, int64_t from_offset, const char* to, int64_t to_offset, int64_t count,
                   bool emptied) {
  const std::string host_from = dos_resolve(from, false);
  const std::string host_to = dos_resolve(to, true);
  if (host_from.empty() || host_to.empty() || from_offset < 0 || to_offset < 0 || count < 0) return false;
  const int source = dos_open_plain(dos_place(host_from), O_RDONLY);
  if (source < 0) return false;
  const int target = dos_open_plain(dos_place(host_to), O_WRONLY | O_CREAT | (emptied ? O_TRUNC : 0));
  if (target < 0) {
    close(source);
    return false;
  }
  int error = 0;
  const size_t done = dos_write_limit_reached()
                          ? 0
                          : dos_kernel_copy(source, off_t(from_offset), target, off_t(to_offset), size_t(count), &error);
  close(source);
  if (close(target) != 0 && error == 0) error = errno;
  if (error != 0) dos_note_write_error(nullptr, error);
  return error == 0 && done == size_t(count);
}

bool dos_copy_file(const char* from, const char* to) {
  const int64_t length = dos_file_length(from);
  return length >= 0 && dos_copy_part(from, 0, to, 0, length, true);
}
