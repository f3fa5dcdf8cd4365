// Internals shared by the DOS file services: how host folders look as 8.3
// names, how DOS paths find their host entries, and the record behind a
// file handle.
#pragma once
#include <sys/types.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/dos.h"

struct DosFile {
  FILE* stream;
  bool ok;
  bool write_failed;
  // stdio needs a seek between a read and a following write (and back);
  // callers of DOS handles never had to think about that.
  int last_direction;  // 0 none, 1 read, 2 write
  DosWriteFault fault;  // why the first failed write failed
};

// Notes a failed write or flush of `file` (nullptr: of no open file) with
// the host's error number, for the file and for dos_write_fault.
void dos_note_write_error(DosFile* file, int error);
// For the writes that do not go through dos_write (the copies): true, with
// the limit's fault noted, once the test limit of dos_fail_writes_after has
// been reached.
bool dos_write_limit_reached();
// Copies between two descriptors at the offsets given, in the kernel where
// it can; answers the bytes copied, `error` the host's reason for stopping early.
size_t dos_kernel_copy(int source, off_t from, int target, off_t to, size_t count, int* error);

// Where a host path is reached: a file of the work folder through the
// folder's descriptor (os.h) and its name there, so that the folder's name
// is never walked again; anything else by its path (AT_FDCWD).
struct HostPlace {
  int folder;
  std::string name;
  bool in_work_folder;
};
HostPlace dos_place(const std::string& host_path);
// Opens a plain file with open(2)'s `flags` (and `mode` for a new one),
// without waiting: a FIFO would hold the open until a writer came, and a
// device reads endless or empty bytes. -1 for anything but a plain file; a
// link inside the work folder is not followed.
int dos_open_plain(const HostPlace& place, int flags, unsigned mode = 0666);

struct DosFolderEntry {
  std::string host_name;
  std::string short_name;  // upper-case 8.3 name or alias, unique in the folder
};

// Every entry of a host folder but "." and "..", sorted byte-wise by host
// name, each with its short name. Empty when the folder cannot be read.
std::vector<DosFolderEntry> dos_list_folder(const std::string& host_folder);

// True when the host name is already a DOS 8.3 name (any letter case).
bool dos_is_short_name(const std::string& host_name);

// DOS wildcard match of a pattern ("*.*", "*.VOC", "X?.VOC") against an 8.3
// name, case-insensitive: "*" and "?" act inside the name and extension parts.
bool dos_wildcard_match(const char* pattern, const char* short_name);

// The host's current folder, "/" when it cannot be read.
std::string dos_host_cwd();
// Host path of `name` inside `folder` ("/" handled).
std::string dos_host_join(const std::string& folder, const std::string& name);

// Host path of a DOS path. With `may_create` a missing last component of a DOS
// path resolves to a new entry of that name in its (existing) folder.
std::string dos_resolve(const char* path, bool may_create);
// Host folder of a DOS path that must name a folder ("C:\X", "..", "NAME").
std::string dos_resolve_folder(const char* path);
