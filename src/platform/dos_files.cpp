// DOS file handles over stdio streams, plus delete, rename and length.
#include "platform/dos.h"
#include "platform/dos_names.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// Each handle wraps a stdio stream, and reads, writes and seeks pass through that stream's buffer,
// so code that turns to the descriptor must flush first or miss pending bytes. A failed write
// leaves its mark twice: in the handle, and in `faults_met`, which outlives the handle until it is
// cleared. A byte budget and an observer stand in front of `dos_write`; while either is set,
// copies between handles go through it too. The functions that take paths resolve them first and
// then act relative to a folder descriptor.
int64_t write_budget = -1;  // bytes that may still be written; negative: no limit
DosWriteFault budget_fault = DOS_WRITE_FAULT_OTHER;
DosWriteFault faults_met = DOS_WRITE_FAULT_NONE;
void (*write_observer)(size_t count) = nullptr;

// The handle keeps its first fault, while the shared record takes the latest one, except that a
// full disk stays until cleared. OTHER, then DISK_FULL, then OTHER leaves OTHER in the handle and
// DISK_FULL in `faults_met`.
void note_fault(DosFile* file, DosWriteFault fault) {
  if (file != nullptr && file->fault == DOS_WRITE_FAULT_NONE) file->fault = fault;
  if (faults_met != DOS_WRITE_FAULT_DISK_FULL) faults_met = fault;
}

void switch_direction(DosFile* file, int direction) {
  // C requires a positioning call between reading and writing on one stream; a seek by 0 meets
  // that without moving. Direction 1 is reading, 2 writing, and 0 means no seek is due.
  if (file->last_direction != 0 && file->last_direction != direction)
    fseeko(file->stream, 0, SEEK_CUR);
  file->last_direction = direction;
}

constexpr int64_t SECTOR_SIZE = 512;

// Disks write whole sectors: a write that only changes bytes of one sector
// the file already has lands whole or not at all. Only a write that meets
// the test limit asks.
bool overwrites_one_sector(DosFile* file, size_t count) {
  const int64_t position = int64_t(ftello(file->stream));
  // Flushing first lets `st_size` count bytes still in the buffer.
  if (position < 0 || count == 0 || fflush(file->stream) != 0) return false;
  struct stat status;
  if (fstat(fileno(file->stream), &status) != 0) return false;
  const int64_t end = position + int64_t(count);
  // `end - 1` is the last byte written. At position 510, 2 bytes end in sector 0 and pass; 3 bytes
  // reach byte 512, in sector 1, and do not.
  return end <= int64_t(status.st_size) && position / SECTOR_SIZE == (end - 1) / SECTOR_SIZE;
}

// open(2)'s flags of an fopen mode ("rb", "wb", "rb+", "ab"); -1 for none.
int open_flags(const char* mode) {
  const bool both = std::strchr(mode, '+') != nullptr;
  switch (mode[0]) {
    case 'r': return both ? O_RDWR : O_RDONLY;
    case 'w': return (both ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC;
    case 'a': return (both ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND;
    default: return -1;
  }
}

// The file a path names, as the place it is reached by sees it: a link in
// the work folder is not followed.
bool stat_at(const HostPlace& place, struct stat* status) {
  return fstatat(place.folder, place.name.c_str(), status, place.in_work_folder ? AT_SYMLINK_NOFOLLOW : 0) == 0;
}

}  // namespace

void dos_note_write_error(DosFile* file, int error) {
  // A used-up quota counts as a full disk.
  note_fault(file, error == ENOSPC || error == EDQUOT ? DOS_WRITE_FAULT_DISK_FULL : DOS_WRITE_FAULT_OTHER);
}

bool dos_write_limit_reached() {
  // Only a budget of exactly 0 is spent; a negative one sets no limit.
  if (write_budget != 0) return false;
  note_fault(nullptr, budget_fault);
  return true;
}

DosWriteFault dos_write_fault() { return faults_met; }

void dos_write_faults_clear() { faults_met = DOS_WRITE_FAULT_NONE; }

// Only plain files open: a folder, FIFO or device named by the user is no
// sound, and a FIFO would hold the program in the open.
DosFile* dos_open(const char* path, const char* mode) {
  if (path == nullptr || mode == nullptr || open_flags(mode) < 0) return nullptr;
  bool creates = mode[0] == 'w' || mode[0] == 'a';
  std::string host_path = dos_resolve(path, creates);
  if (host_path.empty()) return nullptr;
  // Creating and emptying happen here, through the flags; `fdopen` does not truncate.
  const int descriptor = dos_open_plain(dos_place(host_path), open_flags(mode));
  if (descriptor < 0) return nullptr;
  FILE* stream = fdopen(descriptor, mode);
  if (stream == nullptr) {
    // Without a stream nothing else owns the descriptor, so it is closed here.
    close(descriptor);
    return nullptr;
  }
  return new DosFile{stream, true, false, 0, DOS_WRITE_FAULT_NONE};
}

size_t dos_read(DosFile* file, void* buffer, size_t count) {
  if (file == nullptr) return 0;
  switch_direction(file, 1);
  size_t done = fread(buffer, 1, count, file->stream);
  // A short read at the end of the file leaves `ok` set; only a stream error clears it.
  if (done < count && ferror(file->stream)) file->ok = false;
  return done;
}

size_t dos_read_at(DosFile* file, int64_t offset, void* buffer, size_t count) {
  if (file == nullptr) return 0;
  size_t done = 0;
  while (done < count) {
    // `pread` moves neither the descriptor's offset nor the stream's position, so sequential
    // reading can go on undisturbed.
    const ssize_t got = pread(fileno(file->stream), static_cast<uint8_t*>(buffer) + done, count - done,
                              off_t(offset + int64_t(done)));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) file->ok = false;
    if (got <= 0) break;
    done += size_t(got);
  }
  return done;
}

bool dos_reserve(DosFile* file, int64_t length) {
#ifdef __EMSCRIPTEN__
  return file != nullptr && ftruncate(fileno(file->stream), off_t(length)) == 0;
#else
  return file != nullptr && length >= 0;
#endif
}

size_t dos_write(DosFile* file, const void* buffer, size_t count) {
  if (file == nullptr) return 0;
  if (write_observer != nullptr) write_observer(count);
  switch_direction(file, 2);
  size_t allowed = count;
  // With 100 bytes left, a write of 300 stores the first 100, but one inside a single existing
  // sector stores none.
  if (write_budget >= 0 && int64_t(count) > write_budget)
    allowed = overwrites_one_sector(file, count) ? 0 : size_t(write_budget);
  errno = 0;
  size_t done = allowed == 0 ? 0 : fwrite(buffer, 1, allowed, file->stream);
  if (write_budget >= 0) write_budget -= int64_t(done);
  if (done < count) {
    file->ok = false;
    file->write_failed = true;
    // Falling short of `allowed` is the host's failure, with its reason in `errno`; otherwise the
    // budget cut the write.
    if (done < allowed)
      dos_note_write_error(file, errno);
    else
      note_fault(file, budget_fault);
  }
  return done;
}

size_t dos_copy_along(DosFile* source, DosFile* destination, size_t count, uint8_t* buffer, size_t size) {
  if (source == nullptr || destination == nullptr) return 0;
  size_t copied = 0;
  // Piece by piece, each write is charged to the budget and shown to the observer. `size` must be
  // above 0, or the loop makes no progress.
  if (write_budget >= 0 || write_observer != nullptr) {
    while (copied < count) {
      const size_t piece = count - copied < size ? count - copied : size;
      const size_t got = dos_read(source, buffer, piece);
      const size_t put = got > 0 ? dos_write(destination, buffer, got) : 0;
      copied += put;
      if (got < piece || put < got) break;
    }
    return copied;
  }
  // The kernel copies beneath the stdio buffers, so pending bytes of both files must reach the
  // host first.
  if (source->last_direction == 2 && fflush(source->stream) != 0) return 0;
  errno = 0;
  if (fflush(destination->stream) != 0) {
    destination->ok = false;
    destination->write_failed = true;
    dos_note_write_error(destination, errno);
    return 0;
  }
  // `ftello` allows for read-ahead, which the descriptor's own offset does not.
  const off_t from = ftello(source->stream);
  const off_t to = ftello(destination->stream);
  if (from < 0 || to < 0) return 0;
  int error = 0;
  copied = dos_kernel_copy(fileno(source->stream), from, fileno(destination->stream), to, count, &error);
  source->last_direction = destination->last_direction = 0;
  // The kernel copy moved neither stream, so both are set just past the copied bytes. These seeks
  // also allow either direction next.
  const bool placed = fseeko(source->stream, from + off_t(copied), SEEK_SET) == 0 &&
                      fseeko(destination->stream, to + off_t(copied), SEEK_SET) == 0;
  if (error != 0 || !placed) {
    destination->ok = false;
    destination->write_failed = true;
    dos_note_write_error(destination, error != 0 ? error : errno);
  }
  return placed ? copied : 0;
}

bool dos_seek(DosFile* file, int64_t offset, DosSeek whence) {
  if (file == nullptr) return false;
  int origin = whence == DOS_SEEK_CUR ? SEEK_CUR : whence == DOS_SEEK_END ? SEEK_END : SEEK_SET;
  // The seek itself permits a change of direction.
  file->last_direction = 0;
  return fseeko(file->stream, off_t(offset), origin) == 0;
}

int64_t dos_tell(DosFile* file) {
  if (file == nullptr) return -1;
  return int64_t(ftello(file->stream));
}

int64_t dos_length(DosFile* file) {
  if (file == nullptr) return -1;
  // Buffered bytes must be flushed to count in the length. A failed flush marks the handle, yet
  // the host's size is still answered.
  if (fflush(file->stream) != 0) {
    file->ok = false;
    file->write_failed = true;
    dos_note_write_error(file, errno);
  }
  struct stat status;
  if (fstat(fileno(file->stream), &status) != 0) return -1;
  return int64_t(status.st_size);
}

// Answers true only if no earlier write failed and the last flush and close succeed. A non-null
// handle is gone afterwards either way.
bool dos_close(DosFile* file) {
  if (file == nullptr) return false;
  bool stored = !file->write_failed;
  int error = 0;
  // Buffered writes may fail only now; the first error is the one kept.
  if (fflush(file->stream) != 0) error = errno;
  if (fclose(file->stream) != 0 && error == 0) error = errno;
  if (error != 0) {
    dos_note_write_error(file, error);
    stored = false;
  }
  delete file;
  return stored;
}

bool dos_ok(DosFile* file) { return file != nullptr && file->ok; }

bool dos_delete(const char* path) {
  std::string host_path = dos_resolve(path, false);
  if (host_path.empty()) return false;
  const HostPlace place = dos_place(host_path);
  // With flags 0, `unlinkat` refuses folders.
  return unlinkat(place.folder, place.name.c_str(), 0) == 0;
}

bool dos_rename(const char* from, const char* to) {
  std::string host_from = dos_resolve(from, false);
  // The new name need not exist yet; if it names a file, `renameat` replaces it.
  std::string host_to = dos_resolve(to, true);
  if (host_from.empty() || host_to.empty()) return false;
  const HostPlace old_place = dos_place(host_from);
  const HostPlace new_place = dos_place(host_to);
  return renameat(old_place.folder, old_place.name.c_str(), new_place.folder, new_place.name.c_str()) == 0;
}

int64_t dos_file_length(const char* path) {
  std::string host_path = dos_resolve(path, false);
  if (host_path.empty()) return -1;
  const HostPlace place = dos_place(host_path);
  struct stat status;
  if (!stat_at(place, &status) || !S_ISREG(status.st_mode)) return -1;
  // An unreadable file answers -1 like an absent one, which stops `dos_copy_file` before it opens
  // the target.
  if (faccessat(place.folder, place.name.c_str(), R_OK, 0) != 0) return -1;
  return int64_t(status.st_size);
}

bool dos_exists(const char* path) {
  std::string host_path = dos_resolve(path, false);
  struct stat status;
  // Unlike `dos_file_length`, this accepts whatever is not a folder, readable or not.
  return !host_path.empty() && stat_at(dos_place(host_path), &status) && !S_ISDIR(status.st_mode);
}

void dos_fail_writes_after(int64_t bytes, DosWriteFault fault) {
  // A budget of 0 makes the next non-empty write fail at once; any negative figure lifts the
  // limit.
  write_budget = bytes < 0 ? -1 : bytes;
  budget_fault = fault;
}

void dos_set_write_observer(void (*observer)(size_t count)) { write_observer = observer; }

// Cuts or zero-extends a closed file; repairs after a failed write use it
// because it writes no bytes of its own.
bool dos_set_length(const char* path, int64_t length) {
  std::string host_path = dos_resolve(path, false);
  if (host_path.empty() || length < 0) return false;
  const int descriptor = dos_open_plain(dos_place(host_path), O_WRONLY);
  if (descriptor < 0) return false;
  const bool cut = ftruncate(descriptor, off_t(length)) == 0;
  // The descriptor is closed even when the cut failed, and both must succeed.
  return close(descriptor) == 0 && cut;
}
