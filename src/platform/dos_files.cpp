// DOS file handles over stdio streams, plus delete, rename and length.
#include "platform/dos.h"
#include "platform/dos_names.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

int64_t write_budget = -1;  // bytes that may still be written; negative: no limit
DosWriteFault budget_fault = DOS_WRITE_FAULT_OTHER;
DosWriteFault faults_met = DOS_WRITE_FAULT_NONE;
void (*write_observer)(size_t count) = nullptr;

void note_fault(DosFile* file, DosWriteFault fault) {
  if (file != nullptr && file->fault == DOS_WRITE_FAULT_NONE) file->fault = fault;
  if (faults_met != DOS_WRITE_FAULT_DISK_FULL) faults_met = fault;
}

void switch_direction(DosFile* file, int direction) {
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
  if (position < 0 || count == 0 || fflush(file->stream) != 0) return false;
  struct stat status;
  if (fstat(fileno(file->stream), &status) != 0) return false;
  const int64_t end = position + int64_t(count);
  return end <= int64_t(status.st_size) && position / SECTOR_SIZE == (end - 1) / SECTOR_SIZE;
}

bool is_not_folder(const std::string& host_path) {
  struct stat status;
  return stat(host_path.c_str(), &status) != 0 || !S_ISDIR(status.st_mode);
}

}  // namespace

void dos_note_write_error(DosFile* file, int error) {
  note_fault(file, error == ENOSPC || error == EDQUOT ? DOS_WRITE_FAULT_DISK_FULL : DOS_WRITE_FAULT_OTHER);
}

bool dos_write_limit_reached() {
  if (write_budget != 0) return false;
  note_fault(nullptr, budget_fault);
  return true;
}

DosWriteFault dos_write_fault() { return faults_met; }

void dos_write_faults_clear() { faults_met = DOS_WRITE_FAULT_NONE; }

DosFile* dos_open(const char* path, const char* mode) {
  if (path == nullptr || mode == nullptr) return nullptr;
  bool creates = mode[0] == 'w' || mode[0] == 'a';
  std::string host_path = dos_resolve(path, creates);
  if (host_path.empty() || !is_not_folder(host_path)) return nullptr;
  FILE* stream = fopen(host_path.c_str(), mode);
  if (stream == nullptr) return nullptr;
  return new DosFile{stream, true, false, 0, DOS_WRITE_FAULT_NONE};
}

size_t dos_read(DosFile* file, void* buffer, size_t count) {
  if (file == nullptr) return 0;
  switch_direction(file, 1);
  size_t done = fread(buffer, 1, count, file->stream);
  if (done < count && ferror(file->stream)) file->ok = false;
  return done;
}

size_t dos_write(DosFile* file, const void* buffer, size_t count) {
  if (file == nullptr) return 0;
  if (write_observer != nullptr) write_observer(count);
  switch_direction(file, 2);
  size_t allowed = count;
  if (write_budget >= 0 && int64_t(count) > write_budget)
    allowed = overwrites_one_sector(file, count) ? 0 : size_t(write_budget);
  errno = 0;
  size_t done = allowed == 0 ? 0 : fwrite(buffer, 1, allowed, file->stream);
  if (write_budget >= 0) write_budget -= int64_t(done);
  if (done < count) {
    file->ok = false;
    file->write_failed = true;
    if (done < allowed)
      dos_note_write_error(file, errno);
    else
      note_fault(file, budget_fault);
  }
  return done;
}

bool dos_seek(DosFile* file, int64_t offset, DosSeek whence) {
  if (file == nullptr) return false;
  int origin = whence == DOS_SEEK_CUR ? SEEK_CUR : whence == DOS_SEEK_END ? SEEK_END : SEEK_SET;
  file->last_direction = 0;
  return fseeko(file->stream, off_t(offset), origin) == 0;
}

int64_t dos_tell(DosFile* file) {
  if (file == nullptr) return -1;
  return int64_t(ftello(file->stream));
}

int64_t dos_length(DosFile* file) {
  if (file == nullptr) return -1;
  if (fflush(file->stream) != 0) {
    file->ok = false;
    file->write_failed = true;
    dos_note_write_error(file, errno);
  }
  struct stat status;
  if (fstat(fileno(file->stream), &status) != 0) return -1;
  return int64_t(status.st_size);
}

bool dos_close(DosFile* file) {
  if (file == nullptr) return false;
  bool stored = !file->write_failed;
  int error = 0;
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
  return !host_path.empty() && unlink(host_path.c_str()) == 0;
}

bool dos_rename(const char* from, const char* to) {
  std::string host_from = dos_resolve(from, false);
  std::string host_to = dos_resolve(to, true);
  if (host_from.empty() || host_to.empty()) return false;
  return rename(host_from.c_str(), host_to.c_str()) == 0;
}

int64_t dos_file_length(const char* path) {
  std::string host_path = dos_resolve(path, false);
  struct stat status;
  if (host_path.empty() || stat(host_path.c_str(), &status) != 0 || S_ISDIR(status.st_mode)) return -1;
  if (access(host_path.c_str(), R_OK) != 0) return -1;
  return int64_t(status.st_size);
}

bool dos_exists(const char* path) {
  std::string host_path = dos_resolve(path, false);
  struct stat status;
  return !host_path.empty() && stat(host_path.c_str(), &status) == 0 && !S_ISDIR(status.st_mode);
}

void dos_fail_writes_after(int64_t bytes, DosWriteFault fault) {
  write_budget = bytes < 0 ? -1 : bytes;
  budget_fault = fault;
}

void dos_set_write_observer(void (*observer)(size_t count)) { write_observer = observer; }

// Cuts or zero-extends a closed file; repairs after a failed write use it
// because it writes no bytes of its own.
bool dos_set_length(const char* path, int64_t length) {
  std::string host_path = dos_resolve(path, false);
  return !host_path.empty() && length >= 0 && truncate(host_path.c_str(), length) == 0;
}
